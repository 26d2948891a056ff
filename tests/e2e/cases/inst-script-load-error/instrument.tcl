proc Instrument {} {}
set broken [expr {1 +}]
