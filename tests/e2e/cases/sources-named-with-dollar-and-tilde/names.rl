rule FUNCTIONS
MapRole application symbol -filterclass SymbolFunction {apply {{f} { Violation $f FUNCTIONS [Get $f name]; return 1 }}}
