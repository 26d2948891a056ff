# The files the analysis opened, with the lines of their comments.
rule FACTS
proc showComment {c} {
    ViolationRaw [Get [GetRole $c file] pathname] [Get $c line] COMMENT "lines [Get $c lineCount]"
    return 1
}
proc showFile {f} {
    ViolationRaw [Get $f pathname] 0 FILE ""
    MapRole $f comment showComment
    return 1
}
MapRole application file showFile
