# Writes what the parse left of each source's declarations and bodies, one
# sorted line each, to the file named by RECOVERY_MODEL_OUT: the symbols of
# the global and the translation-unit scopes, the members of every struct
# and union in their order, and the statements of every function body with
# the statements inside them and their labels.

rule RECOVERY_MODEL
proc scopeSymbol {s} {
    lappend ::lines "symbol [Class $s] [Get $s name]"
    return 1
}
proc fileScope {scope} {
    MapRole $scope symbolDef scopeSymbol
    return 1
}
proc memberName {f} {
    lappend ::members [lindex [Name $f] end]
    return 1
}
proc structured {t} {
    set ::members {}
    MapRole $t typeField memberName
    set tag [GetRole $t tag]
    lappend ::lines "[Class $t] [expr {$tag eq "" ? "{}" : [Get $tag name]}]: [join $::members {, }]"
    return 1
}
proc addStatement {s} {
    lappend ::parts [statement $s]
    return 1
}
proc addLabel {l} {
    lappend ::labels [Class $l]
    return 1
}
proc statement {s} {
    set outer $::parts
    set ::parts {}
    MapRole $s subInstruction addStatement
    set text "[Class $s]([join $::parts {, }])"
    set ::parts $outer
    set ::labels {}
    MapRole $s tag addLabel
    if {$::labels ne ""} { set text "[join $::labels +]: $text" }
    return $text
}
proc symbolName {s} {
    lappend ::names [Get $s name]
    return 1
}
proc body {scope} {
    set block [GetRole $scope instructionBlock]
    if {$block ne ""} {
        set ::parts {}
        lappend ::lines "body [join $::names /]: [statement $block]"
    }
    return 1
}
proc function {f} {
    set ::names {}
    MapRole $f symbol symbolName
    set scope [GetRole $f scopeFunction]
    if {$scope ne ""} { MapRole $scope subScope -filterclass ScopeBlock body }
    return 1
}
set ::lines {}
fileScope [GetRole application scopeGlobal]
MapRole application scope -filterclass ScopeTranslationUnit fileScope
MapRole application type -filterclass {TypeStruct TypeUnion} structured
MapRole application function function
set out [open $::env(RECOVERY_MODEL_OUT) w]
puts $out [join [lsort $::lines] \n]
close $out
