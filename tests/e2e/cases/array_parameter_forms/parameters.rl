# Parameter types of the end-to-end case.

rule PARAMETERS
proc qualifiers {t} {
    set ::qualifiers {}
    MapRole $t qualifier qualifierText
    return [join [lsort $::qualifiers]]
}
proc qualifierText {q} { lappend ::qualifiers [string range [Class $q] 9 end]; return 1 }
proc typeText {t} {
    set q [qualifiers $t]
    set prefix [expr {$q eq {} ? {} : "$q "}]
    switchClass $t {
        TypePointer { return "${prefix}pointer to [typeText [GetRole $t type]]" }
        TypeArray {
            set size [expr {[GetRole $t size] eq {} ? {unsized} : {sized}}]
            return "${prefix}$size array of [typeText [GetRole $t type]]"
        }
        TypeSymbol { return "$prefix[Get [GetRole $t symbol] name]" }
        default { return "$prefix[Class $t]" }
    }
}
proc parameterText {p} { lappend ::parameters [typeText $p]; return 1 }
proc reportFunction {s} { Violation $s PARAMETERS $::text; return 1 }
proc showFunction {f} {
    set ::parameters {}
    MapRole [GetRole $f typeFunction] parameter parameterText
    set ::text "[Name $f]: [join $::parameters {; }]"
    MapRole $f symbol reportFunction
    return 1
}
MapRole application function -filterclass FunctionBuiltout showFunction
