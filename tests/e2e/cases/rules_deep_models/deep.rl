rule DEEP
# return a+a+...+a; with 20,000 operands.
MapRole application instruction -filterclass InstructionReturn expression {apply {{e} {
    set all [MapRole $e allExpression]
    set operands [MapRole $e allExpression -filterclass ExpressionSymbol]
    set last {}
    MapRole $e allExpression {apply {{x} {upvar 1 last last; set last [Class $x]; return 1}}}
    ViolationRaw deep 0 DEEP "$all expressions, $operands operands, visited last: $last"
    return 1
}}}

rule NESTED
interp recursionlimit {} 10000000
proc again {o} { incr ::depth; MapRole application file again; return 1 }
set ::depth 0
if {[catch {MapRole application file again} message]} {
    ViolationRaw nested 0 NESTED "$message after $::depth calls"
}

rule AFTER
ViolationRaw after 0 AFTER "the rules after still run"
