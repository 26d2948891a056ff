# Walks the model from the application through every role, breadth first,
# reading every attribute of every object on the way.

rule WALK
# An object joins the queue once, when it is first reached.
proc reach {t} {
    upvar #0 seen seen todo todo
    if {![dict exists $seen $t]} {
        dict set seen $t 1
        lappend todo $t
    }
    return 1
}
set ::seen [dict create application 1]
set ::todo [list application]
for {set next 0} {$next < [llength $::todo]} {incr next} {
    set o [lindex $::todo $next]
    foreach a [AttributesOf $o] { Get $o $a }
    foreach r [RolesOf $o] { MapRole $o $r reach }
}
set seen $::seen
# The objects reached, by class and by the file that holds them.
set counts [dict create]
dict for {o -} $seen {
    set where ""
    if {$o ne "application" && "file" in [RolesOf $o]} {
        set where [Get [GetRole $o file] pathname]
    }
    dict incr counts [list $where [Class $o]]
}
foreach key [lsort [dict keys $counts]] {
    lassign $key where class
    ViolationRaw $where 0 WALK "$class [dict get $counts $key]"
}
ViolationRaw walk 0 WALK "objects [dict size $seen]"
