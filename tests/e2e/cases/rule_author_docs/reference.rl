# Reads the reference installed beside the rule driver and compares it with
# Classes, RolesOf and AttributesOf; every difference is a violation.
rule MODEL_REFERENCE
set page [open [file join $::ScriptsDirectory model_reference.md] r]
set lines [split [read $page] "\n"]
close $page

set overview {}
# For each class section in page order, its role and attribute names.
set sections {}
set listed {}
set class ""
set table ""
foreach line $lines {
    if {[regexp {^## `(\w+)`$} $line -> class]} {
        lappend sections $class
        dict set listed $class,roles {}
        dict set listed $class,attributes {}
        continue
    }
    if {[string match "| role |*" $line]} { set table roles; continue }
    if {[string match "| attribute |*" $line]} { set table attributes; continue }
    if {[string match "| class |*" $line]} { set table overview; continue }
    if {![regexp {^\| \[?`(\w+)`} $line -> name]} { continue }
    if {$table eq "overview"} {
        lappend overview $name
    } elseif {$class ne ""} {
        dict lappend listed $class,$table $name
    }
}

set roles 0
set attributes 0
if {$overview ne [Classes]} {
    Violation none MODEL_REFERENCE "class table: $overview"
}
if {$sections ne [Classes]} {
    Violation none MODEL_REFERENCE "class sections: $sections"
}
foreach class [Classes] {
    if {![dict exists $listed $class,roles]} { continue }
    set names [dict get $listed $class,roles]
    if {$names ne [RolesOf $class]} {
        Violation none MODEL_REFERENCE "$class roles: $names, not [RolesOf $class]"
    }
    set names [dict get $listed $class,attributes]
    if {$names ne [AttributesOf $class]} {
        Violation none MODEL_REFERENCE "$class attributes: $names, not [AttributesOf $class]"
    }
    incr roles [llength [RolesOf $class]]
    incr attributes [llength [AttributesOf $class]]
}
Violation none MODEL_REFERENCE "[llength [Classes]] classes, $roles roles, $attributes attributes compared"
