# Every kind of record, with a tab, double quotes and a backslash in a message.
rule APPLICATION_WIDE
Violation application APPLICATION_WIDE "the whole application"
rule RAW
ViolationRaw src/deep/b.c 12 RAW "say \"hi\"\tthere \\ back\\"
rule WORDS
Violation none WORDS "no place"
Violation error WORDS "something failed"
rule READ_BACK
# The row of RAW, read back field by field: the fields are split at the tabs,
# each loses its quotes, and a backslash takes the character after it as it
# is, except that \t is a tab.
proc readField {quoted} {
    set text [string range $quoted 1 end-1]
    set field ""
    for {set i 0} {$i < [string length $text]} {incr i} {
        set c [string index $text $i]
        if {$c eq "\\"} {
            set c [string index $text [incr i]]
            if {$c eq "t"} { set c "\t" } elseif {$c eq "n"} { set c "\n" }
        }
        append field $c
    }
    return $field
}
set table [open out.txt r]
foreach row [split [read $table] "\n"] {
    set fields [split $row "\t"]
    if {[llength $fields] == 5 && [readField [lindex $fields 3]] eq "RAW"} {
        set message [readField [lindex $fields 4]]
    }
}
close $table
if {$message eq "say \"hi\"\tthere \\ back\\"} {
    Violation none READ_BACK "the message reads back exactly"
} else {
    Violation none READ_BACK "read back: $message"
}
