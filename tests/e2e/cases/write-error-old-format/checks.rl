rule SHOWN
Violation application SHOWN "a record of the old format"
