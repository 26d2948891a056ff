# Every switch has a default label of its own (a default of a switch nested
# in its body does not count).
rule MISSING_DEFAULT
proc defaultsIn {statement} {
    set found [MapRole $statement tag -filterclass LabelDefault]
    if {![isClassObject InstructionSwitch $statement]} {
        MapRole $statement subInstruction {apply {{inner} {
            upvar found found
            incr found [defaultsIn $inner]
            return 1
        }}}
    }
    return $found
}
MapRole application instruction -filterclass InstructionSwitch {apply {{switch} {
    if {[defaultsIn [GetRole $switch body]] == 0} {
        Violation $switch MISSING_DEFAULT "switch without default"
    }
    return 1
}}}
