rule SHOWN
Violation application SHOWN "a block on standard output"
