# What the model holds of the sources' own declarations and calls, each fact
# once whatever the number of dialects that analysed it: the variables and
# members with their types, the functions, and each call with the function
# it applies.
rule FACTS
proc own {o} { return [expr {[string first / [Get [GetRole $o file] pathname]] < 0}] }
proc fact {o text} {
    dict set ::facts [list [Get [GetRole $o file] pathname] [Get $o line] $text] 1
}
proc typeText {t} {
    if {[Class $t] eq "TypeSymbol"} { return "typedef [Get [GetRole $t symbol] name]" }
    return [Class $t]
}
proc showVariable {s} {
    if {[own $s]} { fact $s "[Class $s] [Get $s name]: [typeText [GetRole [GetRole $s variable] type]]" }
    return 1
}
proc showSymbol {s} {
    if {[own $s]} { fact $s "[Class $s] [Get $s name]" }
    return 1
}
proc showCall {e} {
    if {![own $e]} { return 1 }
    set function [GetRole $e function]
    if {[Class $function] eq "FunctionBuiltout"} {
        MapRole $function symbol {apply {{s} { set ::symbol $s; return 0 }}}
        fact $e "CALL [Get $::symbol name], declared in [file tail [Get [GetRole $::symbol file] pathname]]"
    } elseif {[Class $function] in {FunctionSizeof FunctionAlignof}} {
        fact $e "[Class $function]"
    }
    return 1
}
set ::facts [dict create]
MapRole application symbol -filterclass SymbolVariable showVariable
MapRole application symbol -filterclass SymbolField showSymbol
MapRole application symbol -filterclass SymbolFunction showSymbol
MapRole application expression -filterclass ExpressionComplex showCall
foreach key [lsort -dictionary [dict keys $::facts]] {
    lassign $key file line text
    ViolationRaw $file $line FACT $text
}
