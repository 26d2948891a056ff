proc Instrument {} {
    error "header not written"
}
