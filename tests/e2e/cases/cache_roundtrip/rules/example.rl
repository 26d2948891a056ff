# Example rules. Each walks the model with the rule commands and reports
# what it finds; see Scripts/README.md of the installation for the format.

rule NO_GOTO
# A goto makes the flow of control hard to follow.
MapRole application instruction -filterclass InstructionGoto {apply {{statement} {
    Violation $statement NO_GOTO "goto statement"
    return 1
}}}

rule SWITCH_DEFAULT
# Every switch has a default label among the statements of its body.
MapRole application instruction -filterclass InstructionSwitch {apply {{switch} {
    set defaults [MapRole $switch body -filterclass InstructionBlock sequence tag -filterclass LabelDefault]
    if {$defaults == 0} {
        Violation $switch SWITCH_DEFAULT "switch without a default label"
    }
    return 1
}}}

rule FUNCTION_NAME_CASE
# Function names are written in lower case.
MapRole application symbol -filterclass SymbolFunction {apply {{symbol} {
    set name [Get $symbol name]
    if {$name ne [string tolower $name]} {
        Violation $symbol FUNCTION_NAME_CASE "function name $name is not in lower case"
    }
    return 1
}}}
