# The rule file the list names was read, whatever its name holds.
rule USED
Violation application USED "the named file"
