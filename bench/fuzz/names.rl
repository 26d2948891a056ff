# Writes every symbol of the model (members and locals included) as
# "CLASS NAME FILE LINE", and every function with a body as "body NAME FILE
# LINE", one a line, to the file named by FUZZ_NAMES_OUT; FILE is the last
# part of the path. The symbol of a function that only a use declared (a
# name no declaration gives) has the class "ImplicitFunction".

rule FUZZ_NAMES
proc place {o} {
    set f [GetRole $o file]
    return [list [expr {$f eq "" ? "" : [file tail [Get $f pathname]]}] [Get $o line]]
}
proc symbol {s} {
    set class [Class $s]
    if {$class eq "SymbolFunction" && [GetRole [GetRole $s function] typeFunction] eq ""} {
        set class ImplicitFunction
    }
    puts $::out [list $class [Get $s name] {*}[place $s]]
    return 1
}
proc body {f} {
    set scope [GetRole $f scopeFunction]
    if {$scope eq ""} { return 1 }
    MapRole $f symbol {apply {{s} { puts $::out [list body [Get $s name] {*}[place $s]]; return 1 }}}
    return 1
}
set ::out [open $::env(FUZZ_NAMES_OUT) w]
MapRole application symbol symbol
MapRole application function -filterclass FunctionBuiltout body
close $::out
