# Records what the analyser hands the script, then replaces the linked date.
proc Instrument {} {
    global zpv_header zpv_date zpv_func
    set out [open vars.txt w]
    puts $out "header [file tail $zpv_header]"
    puts $out "date given [expr {[string length $zpv_date] > 0}]"
    foreach function $zpv_func {
        puts $out $function
    }
    close $out
    set zpv_date rewritten
}
