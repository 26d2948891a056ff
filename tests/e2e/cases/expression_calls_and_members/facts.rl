# Calls and member references as the model holds them: a call of a named
# function applies that function, any other call the call operator to its
# callee; a member reference names its member, or nothing when the member is
# not found.
rule CALLS
proc place {o} { return [list [Get [GetRole $o file] pathname] [Get $o line]] }
proc callee {function} {
    set ::name ""
    MapRole $function symbol {apply {{s} { set ::name [Get $s name]; return 0 }}}
    return $::name
}
proc showExpression {e} {
    set function [GetRole $e function]
    switch [Class $function] {
        FunctionBuiltout { ViolationRaw {*}[place $e] CALL "[callee $function], declared in [Class [GetRole $function definedIn]]" }
        FunctionCall { ViolationRaw {*}[place $e] CALL "through a pointer" }
        FunctionPointerSelect {
            MapRole $e operand {apply {{o} { set ::last $o; return 1 }}}
            set symbol [GetRole $::last symbol]
            if {$symbol eq ""} {
                ViolationRaw {*}[place $e] MEMBER "-> unknown member"
            } else {
                ViolationRaw {*}[place $e] MEMBER "-> [Get $symbol name]"
            }
        }
    }
    return 1
}
MapRole application expression -filterclass ExpressionComplex showExpression
