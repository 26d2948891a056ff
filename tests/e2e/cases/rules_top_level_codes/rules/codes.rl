# Each rule ends in its own way.
rule FAILS
error "first failure"
rule BREAKS
set n 1
break
rule CONTINUES
if {1} {
    continue
}
rule RETURNS
return -code error "asked for"
rule EXITS
Violation application EXITS "before the exit"
exit 3
rule HIDES
Violation application HIDES "before the rename"
rename evalRule hidden
rule LOST
Violation application LOST "never runs"
