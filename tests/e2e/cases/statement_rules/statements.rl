# Statement rules of the end-to-end case.

rule NO_GOTO
MapRole application instruction -filterclass InstructionGoto {apply {{s} {
    set label [GetRole [GetRole $s target] symbol]
    Violation $s NO_GOTO "goto [Get $label name]"
    return 1
}}}

rule SWITCH_DEFAULT
MapRole application instruction -filterclass InstructionSwitch {apply {{s} {
    if {[MapRole $s body -filterclass InstructionBlock sequence tag -filterclass LabelDefault] == 0} {
        Violation $s SWITCH_DEFAULT "switch without default"
    }
    return 1
}}}

rule ASSIGN_IN_CONDITION
proc checkCondition {s} {
    set condition [GetRole $s condition]
    if {$condition ne "" && [Class $condition] eq "ExpressionComplex"
            && [Class [GetRole $condition function]] eq "FunctionAssign"} {
        Violation $s ASSIGN_IN_CONDITION "assignment used as a condition"
    }
    return 1
}
foreach class {InstructionIf InstructionWhile InstructionDoWhile InstructionFor} {
    MapRole application instruction -filterclass $class checkCondition
}

rule LOOP_BODY_BLOCK
foreach class {InstructionWhile InstructionDoWhile InstructionFor} {
    MapRole application instruction -filterclass $class {apply {{s} {
        if {[Class [GetRole $s body]] ne "InstructionBlock"} {
            Violation $s LOOP_BODY_BLOCK "loop body is not a block"
        }
        return 1
    }}}
}

rule STATEMENTS
proc place {o} { return [list [Get [GetRole $o file] pathname] [Get $o line]] }
# Declarations are statements of the model too; only the others are shown.
proc isDeclaration {o} {
    return [isClassObject InstructionDeclaration InstructionDefinition InstructionTentativeDefinition $o]
}
proc addClass {o} {
    if {![isDeclaration $o]} { lappend ::parts [Class $o] }
    return 1
}
proc showStatement {s} {
    if {[isDeclaration $s]} { return 1 }
    set ::parts {}
    MapRole $s subInstruction addClass
    set text "[Class $s] ([join $::parts {, }])"
    set ::parts {}
    MapRole $s tag addClass
    if {$::parts ne ""} { append text " labels [join $::parts {, }]" }
    ViolationRaw {*}[place $s] STATEMENTS $text
    return 1
}
MapRole application instruction showStatement
