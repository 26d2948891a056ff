# Functions that call themselves, directly or through other functions.
rule RECURSION
# The functions of the program that a function calls by name: the calls in
# its body's statements and in the initializers of its local declarations,
# also inside statement expressions ({ ... }), whose statements are a block
# of the expression. In the order of their names, so that of two paths as
# short the same is found in every run.
proc callees {function} {
    set ::found [dict create]
    set scope [GetRole $function scopeFunction]
    MapRole $scope subScope -filterclass ScopeBlock instruction callsIn
    MapRole $scope allScope instructionDef -filterclass InstructionDefinition initialization allExpression noteCallee
    set named {}
    foreach callee [dict keys $::found] { lappend named [list [Name $callee] $callee] }
    set sorted {}
    foreach pair [lsort -index 0 $named] { lappend sorted [lindex $pair 1] }
    return $sorted
}
proc callsIn {block} {
    MapRole $block allInstruction expression allExpression noteCallee
    return 1
}
proc noteCallee {expression} {
    switchClass $expression {
        ExpressionComplex {
            set callee [GetRole $expression function]
            if {[isClassObject FunctionBuiltout $callee]} { dict set ::found $callee 1 }
        }
        ExpressionInstruction { callsIn [GetRole $expression instruction] }
    }
    return 1
}

# The call graph of the functions with a body (global: the scripts below run
# in frames of their own).
set ::graph {}
MapRole application function -filterclass FunctionBuiltout -filter {apply {{f} {
    expr {[GetRole $f scopeFunction] ne ""}
}}} {apply {{f} {
    dict set ::graph $f [callees $f]
    return 1
}}}

# A function is recursive when a path of calls leads back to it.
proc pathBack {start} {
    set paths [list [list $start]]
    set seen {}
    while {[llength $paths]} {
        set path [lindex $paths 0]
        set paths [lrange $paths 1 end]
        if {![dict exists $::graph [lindex $path end]]} { continue }
        foreach callee [dict get $::graph [lindex $path end]] {
            if {$callee eq $start} { return [concat $path [list $start]] }
            if {$callee ni $seen} {
                lappend seen $callee
                lappend paths [concat $path [list $callee]]
            }
        }
    }
    return {}
}
dict for {function calls} $::graph {
    set path [pathBack $function]
    if {$path ne ""} {
        set names {}
        foreach step $path { lappend names [lindex [Name $step] end] }
        # A function is not located: its scope is, and names the function as component.
        Violation [GetRole $function scopeFunction] RECURSION "recursive: [join $names { -> }]"
    }
}
