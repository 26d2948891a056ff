# Functions that call themselves, directly or through other functions.
rule RECURSION
# The functions of the program that a function calls by name: the calls in
# its body's statements and in the initializers of its local declarations.
proc callees {function} {
    set ::found {}
    set scope [GetRole $function scopeFunction]
    MapRole $scope subScope -filterclass ScopeBlock instruction allInstruction expression allExpression \
        -filterclass ExpressionComplex noteCallee
    MapRole $scope allScope instructionDef -filterclass InstructionDefinition initialization allExpression \
        -filterclass ExpressionComplex noteCallee
    return [lsort -unique $::found]
}
proc noteCallee {call} {
    set callee [GetRole $call function]
    if {[isClassObject FunctionBuiltout $callee]} { lappend ::found $callee }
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
