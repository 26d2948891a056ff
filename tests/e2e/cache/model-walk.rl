# Writes every object of the model, reached from the application through
# every role, as one line to the file named by MODEL_WALK_OUT: its class, its
# attributes, its qualified name and its file, then for each role the same of
# the objects it leads to, in their order. Objects have no identity across runs, so two
# models compare as the sorted lists of these lines. The sameInstruction ring
# is left out of the lines and only counted. With MODEL_WALK_UNORDERED_OUT
# the same lines with each role's objects sorted go to that file too: the
# model of the same lines in another order.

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
set unordered_lines {}
for {set next 0} {$next < [llength $::todo]} {incr next} {
    set o [lindex $::todo $next]
    set line [list [describe $o]]
    set unordered $line
    foreach r [lsort [RolesOf $o]] {
        if {$r eq "sameInstruction"} {
            MapRole $o $r countRing
            continue
        }
        set ::targets {}
        MapRole $o $r reach
        lappend line $r $::targets
        lappend unordered $r [lsort $::targets]
    }
    lappend lines $line
    lappend unordered_lines $unordered
}
proc writeWalk {path lines} {
    set out [open $path w]
    puts $out "ring $::ring"
    puts $out [join [lsort $lines] \n]
    close $out
}
writeWalk $::env(MODEL_WALK_OUT) $lines
if {[info exists ::env(MODEL_WALK_UNORDERED_OUT)]} { writeWalk $::env(MODEL_WALK_UNORDERED_OUT) $unordered_lines }
ViolationRaw walk 0 MODEL_WALK "objects [dict size $::seen]"
