# Local variables and parameters whose name hides a name of an enclosing
# scope: an outer block, the parameters, the file's static names, the globals.
rule SHADOWING
# The enclosing function scope of a scope, or the empty string.
proc functionScopeOf {scope} {
    while {$scope ne "" && ![isClassObject ScopeFunction $scope]} { set scope [GetRole $scope superScope] }
    return $scope
}
# The translation-unit scope of the file that holds an object.
proc unitScopeOf {object} {
    set ::unit ""
    set file [GetRole $object file]
    MapRole application scopeGlobal subScope -filterclass ScopeTranslationUnit {apply {{unit} {
        upvar file file
        if {![isSameObject [GetRole $unit file] $file]} { return 1 }
        set ::unit $unit
        return 0
    }}}
    return $::unit
}
# The first symbol named name among those the scope declares, or the empty string.
proc declaredIn {scope name} {
    set ::hit ""
    MapRole $scope symbolDef -filterclass {SymbolVariable SymbolFunction SymbolEnum SymbolType} {apply {{symbol} {
        upvar name name
        if {[Get $symbol name] ne $name} { return 1 }
        set ::hit $symbol
        return 0
    }}}
    return $::hit
}
MapRole application symbol -filterclass SymbolVariable {apply {{symbol} {
    set scope [GetRole $symbol definedIn]
    set function [functionScopeOf $scope]
    # File-level names, and the parameters of macros, are no locals.
    if {$function eq "" || [isClassObject FunctionMacro [GetRole $function function]]} { return 1 }
    set name [Get $symbol name]
    # A global function's scopes run up to the global scope, past its file's
    # static names: that scope is looked at on the way.
    set outer {}
    for {set up [GetRole $scope superScope]} {$up ne ""} {set up [GetRole $up superScope]} {
        if {[isClassObject ScopeGlobal $up]} {
            set unit [unitScopeOf $symbol]
            if {$unit ne "" && $unit ni $outer} { lappend outer $unit }
        }
        lappend outer $up
    }
    foreach up $outer {
        set hidden [declaredIn $up $name]
        if {$hidden ne ""} {
            Violation $symbol SHADOWING "$name hides the $name of line [Get $hidden line]"
            break
        }
    }
    return 1
}}}
