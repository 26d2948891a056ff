# The functions of the model, each at the place of its last definition.
rule FUNCTIONS
proc show {s} {
    ViolationRaw [Get [GetRole $s file] pathname] [Get $s line] FUNCTION [Get $s name]
    return 1
}
MapRole application symbol -filterclass SymbolFunction show
