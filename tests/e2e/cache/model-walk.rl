# Writes every object of the model, reached from the application through
# every role, as one line to the file named by MODEL_WALK_OUT: its class, its
# attributes, its qualified name and its file, then for each role the same of
# the objects it leads to, in their order. Objects have no identity across runs, so two
# models compare as the sorted lists of these lines. The sameInstruction ring
# is left out of the lines and only counted.

rule MODEL_WALK
proc describe {o} {
    upvar #0 descriptions d
    if {[dict exists $d $o]} { return [dict get $d $o] }
    if {$o eq "application"} {
        set text application
    } else {
        set text [Class $o]
        foreach a [lsort [AttributesOf $o]] { lappend text $a=[Get $o $a] }
        if {![catch {Name $o} name]} { lappend text qualified=$name }
        if {"file" in [RolesOf $o]} {
            set f [GetRole $o file]
            lappend text @[expr {$f eq "" ? "" : [Get $f pathname]}]
        }
    }
    dict set d $o $text
    return $text
}
proc reach {t} {
    upvar #0 seen seen todo todo targets targets
    lappend targets [describe $t]
    if {![dict exists $seen $t]} {
        dict set seen $t 1
        lappend todo $t
    }
    return 1
}
proc countRing {t} { incr ::ring; return 1 }
set ::descriptions [dict create]
set ::seen [dict create application 1]
set ::todo [list application]
set ::ring 0
set lines {}
for {set next 0} {$next < [llength $::todo]} {incr next} {
    set o [lindex $::todo $next]
    set line [list [describe $o]]
    foreach r [lsort [RolesOf $o]] {
        if {$r eq "sameInstruction"} {
            MapRole $o $r countRing
            continue
        }
        set ::targets {}
        MapRole $o $r reach
        lappend line $r $::targets
    }
    lappend lines $line
}
set out [open $::env(MODEL_WALK_OUT) w]
puts $out "ring $::ring"
puts $out [join [lsort $lines] \n]
close $out
ViolationRaw walk 0 MODEL_WALK "objects [dict size $::seen]"
