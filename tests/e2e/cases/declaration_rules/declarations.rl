# Declaration rules of the end-to-end case.

rule GLOBAL_NOT_STATIC
# A variable of the global scope has a one-element qualified name; it is
# reported at each of its symbols.
proc reportGlobal {symbol} {
    Violation $symbol GLOBAL_NOT_STATIC "global variable [Name $symbol]"
    return 1
}
proc checkGlobal {v} {
    if {[llength [Name $v]] == 1} { MapRole $v symbol reportGlobal }
    return 1
}
MapRole application variable checkGlobal

rule SYMBOL_STATEMENTS
proc place {o} { return [list [Get [GetRole $o file] pathname] [Get $o line]] }
proc kinds {s} {
    set text {}
    foreach role {declaration tentativeDefinition definition} {
        set n [MapRole $s $role]
        if {$n > 0} { lappend text "$role $n" }
    }
    return [join $text {, }]
}
proc showSymbol {s} {
    ViolationRaw {*}[place $s] SYMBOL_STATEMENTS "[Class $s] [Name $s]: [kinds $s]"
    return 1
}
MapRole application symbol -filterclass {SymbolVariable SymbolFunction} showSymbol

rule MEMBERS
# Qualified names list their scopes innermost first; looked up, they are read
# outermost first.
proc outermostFirst {name} {
    return [concat [lreverse [lrange $name 0 end-1]] [lrange $name end end]]
}
proc showMember {f} {
    set name [Name $f]
    set text "[lindex $name end] [Class [GetRole $f type]]"
    if {![isSameObject [Object [outermostFirst $name]] $f]} {
        append text " (\{$name\} does not read back)"
    }
    lappend ::members $text
    return 1
}
proc showStruct {t} {
    set ::members {}
    MapRole $t typeField showMember
    Violation $t MEMBERS "struct [Get [GetRole $t tag] name]: [join $::members {, }]"
    return 1
}
MapRole application type -filterclass TypeStruct showStruct

rule TYPEDEF_USES
# A typedef has one TypeSymbol of its own and one more per use.
proc expansionOf {t} { set ::expansion [Class [GetRole $t expansion]]; return 1 }
proc showTypedef {s} {
    set count [MapRole $s typeSymbol expansionOf]
    Violation $s TYPEDEF_USES "[Name $s] for $::expansion: $count TypeSymbol objects"
    return 1
}
MapRole application symbol -filterclass SymbolType showTypedef

rule FUNCTIONS
proc typeText {t} {
    switchClass $t {
        TypePointer { return "pointer to [typeText [GetRole $t type]]" }
        TypeFunction {
            return "function of [Get $t arity] returning [typeText [GetRole $t type]]"
        }
        TypeSymbol { return [Get [GetRole $t symbol] name] }
        default { return [Class $t] }
    }
}
proc parameterText {p} { lappend ::parameters [typeText $p]; return 1 }
# A function is reported at each of its symbols.
proc reportFunction {s} { Violation $s FUNCTIONS $::text; return 1 }
proc showFunction {f} {
    set type [GetRole $f typeFunction]
    set ::parameters {}
    MapRole $type parameter parameterText
    set ::text "[Name $f] [typeText $type]: [join $::parameters {; }]"
    MapRole $f symbol reportFunction
    return 1
}
MapRole application function -filterclass FunctionBuiltout showFunction

rule OBJECTS
# Qualified names looked up in the model, and what they denote.
foreach name {Counter hidden {shapes.c hidden} {report.c hidden} area {shapes.c area}
        perimeter {perimeter b} {report corner} {report {block 1} corner} {struct Point} {shapes.c {struct Point}}
        {report.c {struct Point} x} {shapes.c {struct Missing}} Size {shapes.c Size}
        shapes.c {}} {
    set o [Object $name]
    ViolationRaw objects 0 OBJECTS "\{$name\} -> [Class $o] [Name $o]"
}
