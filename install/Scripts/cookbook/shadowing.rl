# Local variables and parameters whose name hides a name visible where they
# are declared, as the compiler's -Wshadow reports them: a parameter or a
# local of an enclosing block declared before them, or a file-level object,
# typedef or enumerator of their file declared before them (a function only
# for a local that points to functions). Locals declared extern hide nothing.
rule SHADOWING

# Where a declaration stands: {line path}.
proc placeOf {object} {
    set file [GetRole $object file]
    return [list [Get $object line] [expr {$file eq "" ? "" : [Get $file pathname]}]]
}
# Whether a declaration at place `outer` is visible at place `inner`: before
# it in the same file, or in another file (a header, read before).
proc before {outer inner} {
    lassign $outer outerLine outerPath
    lassign $inner innerLine innerPath
    expr {$outerPath ne $innerPath || $outerLine <= $innerLine}
}

# 1. The function bodies, each with its translation unit: a global function's
# scope lies in the global scope, after the scope of the unit it was read in
# (every body of a function defined twice is there), a static function's in
# its unit's scope.
set ::subScopes {}
MapRole application scopeGlobal subScope {apply {{scope} { lappend ::subScopes $scope; return 1 }}}
set ::functions [dict create]
set unit ""
foreach scope [lreverse $::subScopes] {
    if {[isClassObject ScopeTranslationUnit $scope]} { set unit $scope; continue }
    if {[isClassObject ScopeFunction $scope]} { dict set ::functions $scope $unit }
}
MapRole application function -filterclass FunctionBuiltout scopeFunction {apply {{scope} {
    set up [GetRole $scope superScope]
    if {[isClassObject ScopeTranslationUnit $up]} { dict set ::functions $scope $up }
    return 1
}}}

# 2. The names each scope of those functions declares (the first declaration
# of each), and their locals and parameters.
set ::declared [dict create]
set ::localNames [dict create]
set ::locals {}
proc noteLocal {symbol} {
    set name [Get $symbol name]
    set place [placeOf $symbol]
    dict set ::localNames $name 1
    dict set ::declared $::scope $name $place
    if {[isClassObject SymbolVariable $symbol]} { lappend ::locals $symbol $name $place $::scope $::functionScope }
    return 1
}
foreach ::functionScope [dict keys $::functions] {
    MapRole $::functionScope allScope {apply {{scope} {
        set ::scope $scope
        MapRole $scope symbolDef -filterclass {SymbolVariable SymbolType SymbolEnum} noteLocal
        return 1
    }}}
}

# 3. The file-level names of each unit that some local also has: its static
# objects, typedefs, enumerators and functions, the global objects and
# functions it declares, and the global functions it defines.
set ::outer [dict create]
proc noteOuter {unit name place kind} {
    if {[dict exists $::outer $unit $name]} {
        lassign [dict get $::outer $unit $name] known
        if {![before $place $known]} { return }
    }
    dict set ::outer $unit $name [list $place $kind]
}
foreach unit [lsort -unique [dict values $::functions]] {
    set ::unit $unit
    MapRole $unit symbolDef -filterclass {SymbolVariable SymbolType SymbolEnum SymbolFunction} {apply {{symbol} {
        set name [Get $symbol name]
        if {[dict exists $::localNames $name]} { noteOuter $::unit $name [placeOf $symbol] [Class $symbol] }
        return 1
    }}}
}
# A global symbol is shared by the units; each declaration statement of it
# stands in the unit that declares it.
MapRole application scopeGlobal symbolDef -filterclass {SymbolVariable SymbolFunction} {apply {{symbol} {
    set ::name [Get $symbol name]
    if {![dict exists $::localNames $::name]} { return 1 }
    set ::kind [Class $symbol]
    MapRole $symbol instruction {apply {{statement} {
        set unit [GetRole $statement definedIn]
        if {[isClassObject ScopeTranslationUnit $unit]} { noteOuter $unit $::name [placeOf $statement] $::kind }
        return 1
    }}}
    return 1
}}}
dict for {scope unit} $::functions {
    MapRole [GetRole $scope function] symbol {apply {{symbol} { set ::name [Get $symbol name]; return 0 }}}
    noteOuter $unit $::name [placeOf $scope] SymbolFunction
}

# 4. Each local against the scopes around it, then against its unit.
proc declaredExtern {symbol} {
    set ::extern 0
    MapRole $symbol instruction {apply {{statement} { set ::extern [expr {[Get $statement storage] eq "extern"}]; return 0 }}}
    return $::extern
}
proc pointsToFunction {type} {
    while {[isClassObject TypeSymbol $type]} { set type [GetRole $type expansion] }
    if {![isClassObject TypePointer $type]} { return 0 }
    set to [GetRole $type type]
    while {[isClassObject TypeSymbol $to]} { set to [GetRole $to expansion] }
    return [isClassObject TypeFunction $to]
}
proc report {symbol name place hidden} {
    lassign $hidden line path
    set where [expr {$path eq [lindex $place 1] ? "line $line" : "$path line $line"}]
    Violation $symbol SHADOWING "$name hides the $name of $where"
}
foreach {symbol name place scope function} $::locals {
    set hidden ""
    for {set up $scope} {$up ne $function} {} {
        set up [GetRole $up superScope]
        if {[dict exists $::declared $up $name] && [before [dict get $::declared $up $name] $place]} {
            set hidden [dict get $::declared $up $name]
            break
        }
    }
    if {$hidden eq ""} {
        set unit [dict get $::functions $function]
        if {[dict exists $::outer $unit $name]} {
            lassign [dict get $::outer $unit $name] outerPlace kind
            if {[before $outerPlace $place] && ($kind ne "SymbolFunction"
                    || [pointsToFunction [GetRole [GetRole $symbol variable] type]])} {
                set hidden $outerPlace
            }
        }
    }
    if {$hidden ne "" && ![declaredExtern $symbol]} { report $symbol $name $place $hidden }
}
