# Errors of misspelt classes, and the component of every call.
rule MISSPELT
MapRole application instruction -filterclass InstructionIff
rule NO_MATCH
MapRole application instruction -filterclass {InstructionIf Instr*Nothing} {apply {{s} { return 1 }}}
rule CALLS
MapRole application expression -filterclass ExpressionComplex {apply {{e} {
    set callee [GetRole $e function]
    if {[Class $callee] eq "FunctionBuiltout"} {
        Violation $e CALLS "call of [Name $callee]"
    }
    return 1
}}}
rule FILE_LEVEL
MapRole application expression -filterclass ExpressionComplex {apply {{e} {
    if {[Class [GetRole $e function]] eq "FunctionAdd" && [Get $e line] == 17} {
        Violation $e FILE_LEVEL "initializer outside functions"
    }
    return 1
}}}
