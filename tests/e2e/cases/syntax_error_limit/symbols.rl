# The file-level variables the model holds.
rule SYMBOLS
MapRole application symbol -filterclass SymbolVariable {apply {{s} {
    Violation $s SYMBOLS [Get $s name]
    return 1
}}}
