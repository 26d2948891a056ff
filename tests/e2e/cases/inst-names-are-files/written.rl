# Each copy and header has the name its source gives it, in the working folder.
rule WRITTEN
foreach name {|pwn {[pwn];'q'}} {
    foreach suffix {.inst.c .inst.h} {
        if {[file size ./$name$suffix] > 0} {
            Violation application WRITTEN "$name$suffix"
        }
    }
}
