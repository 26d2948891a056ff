# What the rules see: every function and every constant, where it stands.
rule SEEN
MapRole application symbol -filterclass SymbolFunction {apply {{s} {
    ViolationRaw [Get [GetRole $s file] pathname] [Get $s line] FUNCTION [Get $s name]
    return 1
}}}
MapRole application expression -filterclass ExpressionConstant {apply {{e} {
    ViolationRaw [Get [GetRole $e file] pathname] [Get $e line] CONSTANT [Get $e value]
    return 1
}}}
