rule NAMES
MapRole application symbol -filterclass SymbolFunction {apply {{f} { Violation $f NAMES [Get $f name]; return 1 }}}
