# Each cookbook rule installed beside the guide stands in it whole, indented
# as a block of code.
rule GUIDE_COOKBOOK
set page [open [file join $::ScriptsDirectory rule_guide.md] r]
set guide [read $page]
close $page
set rules [lsort [glob -directory [file join $::ScriptsDirectory cookbook] *.rl]]
foreach path $rules {
    set file [open $path r]
    set block {}
    foreach line [split [string trimright [read $file] "\n"] "\n"] {
        lappend block [expr {$line eq "" ? "" : "    $line"}]
    }
    close $file
    if {[string first [join $block "\n"] $guide] < 0} {
        Violation none GUIDE_COOKBOOK "[file tail $path] is not shown whole in the guide"
    }
}
Violation none GUIDE_COOKBOOK "[llength $rules] cookbook rules compared"
