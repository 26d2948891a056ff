# Functions longer than 10 lines, from the line of their name to the last
# line of their body that holds a statement, an expression or a declaration
# (the model keeps no line of the closing brace).
rule FUNCTION_LENGTH
proc widen {object} {
    set line [Get $object line]
    if {$line > $::last} { set ::last $line }
    return 1
}
MapRole application function -filterclass FunctionBuiltout {apply {{function} {
    set scope [GetRole $function scopeFunction]
    if {$scope eq ""} { return 1 }
    set ::last [Get $scope line]
    MapRole $scope subScope -filterclass ScopeBlock instruction allInstruction widen
    MapRole $scope subScope -filterclass ScopeBlock instruction allInstruction expression allExpression widen
    MapRole $scope allScope instructionDef widen
    MapRole $scope allScope instructionDef -filterclass InstructionDefinition initialization allExpression widen
    set length [expr {$::last - [Get $scope line] + 1}]
    if {$length > 10} {
        Violation $scope FUNCTION_LENGTH "[lindex [Name $function] end] has $length lines, more than 10"
    }
    return 1
}}}
