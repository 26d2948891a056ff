# Symbols of the end-to-end case.

rule SYMBOLS
proc showSymbol {s} {
    Violation $s SYMBOLS "[string range [Class $s] 6 end] [Name $s]"
    return 1
}
MapRole application symbol -filterclass {SymbolVariable SymbolFunction} showSymbol

rule MEMBERS
proc memberName {f} { lappend ::members [lindex [Name $f] end]; return 1 }
proc showStruct {t} {
    set ::members {}
    MapRole $t typeField memberName
    Violation $t MEMBERS "struct [Get [GetRole $t tag] name]: [join $::members {, }]"
    return 1
}
MapRole application type -filterclass TypeStruct showStruct
