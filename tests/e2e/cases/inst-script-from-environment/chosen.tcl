proc Instrument {} {
    set out [open chosen.txt w]
    puts $out "chosen"
    close $out
}
