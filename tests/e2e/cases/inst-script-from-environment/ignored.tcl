proc Instrument {} {
    close [open ignored.txt w]
}
