rule DEFINE
# A procedure of this rule, and a variable that stays in this rule's frame.
proc isGlobalVariable {v} { return [expr {[llength [Name $v]] == 1}] }
set local 1

rule USE
if {[info exists local]} { ViolationRaw shared 0 USE "a variable of DEFINE is seen here" }
MapRole application variable {apply {{v} {
    if {[isGlobalVariable $v]} { ViolationRaw lambda 0 USE "global [Name $v]" }
    return 1
}}}
ViolationRaw prefix 0 USE "[MapRole application variable -filter isGlobalVariable] global variable(s)"
