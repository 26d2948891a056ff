# Functions with more than four parameters; `...` is not counted.
rule PARAMETER_LIMIT
proc isNamedParameter {type} { return [expr {![isClassObject TypeVararg $type]}] }
MapRole application function -filterclass FunctionBuiltout {apply {{function} {
    set count [MapRole $function typeFunction parameter -filter isNamedParameter]
    set scope [GetRole $function scopeFunction]
    # Prototypes are checked where the function is defined.
    if {$count > 4 && $scope ne ""} {
        Violation $scope PARAMETER_LIMIT "[lindex [Name $function] end] has $count parameters, more than 4"
    }
    return 1
}}}
