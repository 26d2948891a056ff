# Each compound literal with its type and its elements, each call with its
# function, and the variables with their types, each fact once
# whatever the number of dialects that analysed the source.
rule LITERALS
proc fact {o text} { dict set ::facts [list [Get $o line] $text] 1 }
proc typeText {t} {
    switchClass $t {
        TypeStruct { return "struct [Get [GetRole $t tag] name]" }
        TypeArray { return "array of [typeText [GetRole $t type]]" }
        TypeSymbol { return [Get [GetRole $t symbol] name] }
        default { return [Class $t] }
    }
}
proc operands {e} {
    set ::operands {}
    MapRole $e operand {apply {{o} { lappend ::operands $o; return 1 }}}
    return $::operands
}
proc showExpression {e} {
    set function [GetRole $e function]
    switch [Class $function] {
        FunctionCast {
            lassign [operands $e] target elements
            if {[Class [GetRole $elements function]] eq "FunctionCompoundInit"} {
                set count [llength [operands $elements]]
                fact $e "literal [typeText [GetRole $target type]], $count element(s)"
            }
        }
        FunctionBuiltout {
            MapRole $function symbol {apply {{s} { set ::name [Get $s name]; return 0 }}}
            fact $e "call $::name, [llength [operands $e]] argument(s)"
        }
    }
    return 1
}
proc showVariable {s} {
    fact $s "variable [Get $s name]: [typeText [GetRole [GetRole $s variable] type]]"
    return 1
}
set ::facts [dict create]
MapRole application expression -filterclass ExpressionComplex showExpression
MapRole application symbol -filterclass SymbolVariable showVariable
foreach key [lsort -dictionary [dict keys $::facts]] {
    lassign $key line text
    ViolationRaw literals.c $line LITERAL $text
}
