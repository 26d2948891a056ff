# What each name of the sources' functions refers to, and what each call
# applies: the program's symbol or function, or the macro's.
rule REFS
proc own {o} { return [expr {[string first / [Get [GetRole $o file] pathname]] < 0}] }
proc show {o text} { ViolationRaw [Get [GetRole $o file] pathname] [Get $o line] REF $text }
proc showName {e} {
    set symbol [GetRole $e symbol]
    if {[own $e] && $symbol ne ""} { show $e "[Get $symbol name] [Class $symbol]" }
    return 1
}
proc showCall {e} {
    set function [GetRole $e function]
    if {[own $e] && [Class $function] in {FunctionBuiltout FunctionMacro}} {
        MapRole $function symbol {apply {{s} { set ::symbol $s; return 0 }}}
        show $e "call [Get $::symbol name] [Class $function]"
    }
    return 1
}
MapRole application expression -filterclass ExpressionSymbol showName
MapRole application expression -filterclass ExpressionComplex showCall
