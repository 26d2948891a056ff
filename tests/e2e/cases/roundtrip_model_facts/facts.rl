# The model facts of the analysis: files with their comments, inclusions and
# macro symbols with their parameters, each at its file and line.
rule FACTS
proc place {o} { return [list [Get [GetRole $o file] pathname] [Get $o line]] }
proc showComment {c} {
    ViolationRaw {*}[place $c] COMMENT "lines [Get $c lineCount]"
    return 1
}
proc showFile {f} {
    ViolationRaw [Get $f pathname] 0 FILE ""
    MapRole $f comment showComment
    return 1
}
proc showInclusion {i} {
    ViolationRaw {*}[place $i] INCLUDES [Get [GetRole $i included] pathname]
    return 1
}
proc addParameter {p} {
    lappend ::parameters "[Get $p name]@[Get $p line]"
    return 1
}
proc showMacro {s} {
    set text [Get $s name]
    set function [GetRole $s function]
    if {$function ne ""} {
        set ::parameters {}
        MapRole [GetRole $function scopeFunction] symbolDef addParameter
        append text "([join $::parameters ,])"
    }
    ViolationRaw {*}[place $s] MACRO $text
    return 1
}
MapRole application file showFile
MapRole application fileInclusion showInclusion
MapRole application symbol -filterclass SymbolMacro showMacro
