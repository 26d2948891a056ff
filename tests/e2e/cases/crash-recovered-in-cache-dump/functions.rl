# Every function the rules see, where it is defined: the lines after the
# crashed dump keep their files.
rule FUNCTIONS
proc showFunction {s} {
    ViolationRaw [Get [GetRole $s file] pathname] [Get $s line] FUNCTION [Get $s name]
    return 1
}
MapRole application symbol -filterclass SymbolFunction showFunction
