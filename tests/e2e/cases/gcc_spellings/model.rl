# What the model made of each name of the sources analysed without error:
# the type of each variable with the qualifiers of its levels, and where
# each function is declared.
rule MODEL
proc describe {type} {
    set text ""
    while {$type ne ""} {
        set words [Class $type]
        MapRole $type qualifier {apply {{q} { upvar words words; lappend words [Class $q]; return 1 }}}
        lappend text $words
        set type [expr {[isClassObject {TypePointer TypeArray} $type] ? [GetRole $type type] : ""}]
    }
    return $text
}
proc report {symbol} {
    set file [Get [GetRole $symbol file] pathname]
    if {[string match plain* $file] || [isClassObject ScopeGlobal [GetRole $symbol definedIn]]} { return 1 }
    set name [Get $symbol name]
    if {[isClassObject SymbolVariable $symbol]} {
        set what [describe [GetRole [GetRole $symbol variable] type]]
    } else {
        set what "in [Class [GetRole $symbol definedIn]]"
    }
    ViolationRaw $file [Get $symbol line] MODEL "$name: $what"
    return 1
}
MapRole application symbol -filterclass {SymbolVariable SymbolFunction} report
set alignof [MapRole application expression -filterclass ExpressionComplex function -filterclass FunctionAlignof]
ViolationRaw model 0 MODEL "__alignof__ expressions: $alignof"
# A cast to a __typeof__, which once read as a call of a function __typeof__.
set typeofCasts [MapRole application expression -filterclass ExpressionComplex -filter {apply {{e} {
    isClassObject FunctionCast [GetRole $e function]
}}} operand -filterclass ExpressionType type -filterclass TypeTypeof]
ViolationRaw model 0 MODEL "casts to a __typeof__: $typeofCasts"
