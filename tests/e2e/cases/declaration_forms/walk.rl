# Walks the model from the application through every role, breadth first,
# reading every attribute of every object on the way.

rule WALK
set seen [dict create]
set todo [list application]
set next 0
while {$next < [llength $todo]} {
    set o [lindex $todo $next]
    incr next
    if {[dict exists $seen $o]} continue
    dict set seen $o 1
    foreach a [AttributesOf $o] { Get $o $a }
    foreach r [RolesOf $o] {
        MapRole $o $r {apply {{t} { upvar 1 todo todo; lappend todo $t; return 1 }}}
    }
}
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
