# A failing rule is reported at the line of its failing command; the others run.
rule FIRST
Violation application FIRST "before"
rule BROKEN
set count 0
incr count
Violation application
rule LAST
Violation application LAST "after"
