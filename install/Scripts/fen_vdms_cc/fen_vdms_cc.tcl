# The rule driver: the program loads this script once the model is complete
# and calls checkRules with the file of rules (see ../README.md).
#
# A file of rules (or a rule set, .rst) lists rule files, one a line; blank
# lines and lines beginning with '#' are skipped, relative paths are taken
# from the directory of the list, and a listed .rst is read the same way.
# A rule file holds rules, each beginning with a line "rule NAME"; the lines
# up to the next such line are its Tcl body. Each body runs through evalRule
# in a procedure frame of its own, where RuleName names the rule.

namespace eval ::fenRules {}

# The file an entry of a list names, taken from the list's directory. Tcl's
# open runs a name beginning with '|' as a pipeline and the file commands take
# a leading '~' as a home folder: such a name is made a path of its own.
proc ::fenRules::fileName {directory entry} {
    if {[string index $entry 0] in {| ~}} {
        set entry ./$entry
    }
    if {$directory eq "."} {
        return $entry
    }
    return [file join $directory $entry]
}

proc ::fenRules::readFile {path} {
    set channel [open $path r]
    try {
        return [read $channel]
    } finally {
        close $channel
    }
}

# Appends to the caller's variables `files` the rule files the list names, in
# order, and to `unreadable` the lists and rule sets that cannot be read.
proc ::fenRules::collect {listPath filesVar unreadableVar seenVar} {
    upvar 1 $filesVar files $unreadableVar unreadable $seenVar seen
    set key [file normalize $listPath]
    if {$key in $seen} {
        return
    }
    lappend seen $key
    if {[catch {::fenRules::readFile $listPath} text]} {
        lappend unreadable $listPath
        return
    }
    set directory [file dirname $listPath]
    foreach line [split $text "\n"] {
        set entry [string trim $line]
        if {$entry eq "" || [string index $entry 0] eq "#"} {
            continue
        }
        set path [::fenRules::fileName $directory $entry]
        if {[file extension $path] eq ".rst"} {
            ::fenRules::collect $path files unreadable seen
        } else {
            lappend files $path
        }
    }
}

# The rules of a rule file as a list of {name line body}, line being the line
# of "rule NAME"; text before the first rule other than comments is an error.
proc ::fenRules::parse {path text} {
    set rules {}
    set name ""
    set number 0
    foreach line [split $text "\n"] {
        incr number
        if {[regexp {^rule[ \t]+([^ \t]+)[ \t]*$} $line -> next]} {
            if {$name ne ""} {
                lappend rules [list $name $start [join $body "\n"]]
            }
            set name $next
            set start $number
            set body {}
        } elseif {$name ne ""} {
            lappend body $line
        } elseif {[string trim $line] ne "" && [string index [string trimleft $line] 0] ne "#"} {
            error "${path}($number): text before the first rule"
        }
    }
    if {$name ne ""} {
        lappend rules [list $name $start [join $body "\n"]]
    }
    return $rules
}

# Tcl's exit would end the run from any interpreter: the checker takes it
# from this one, and every interpreter a rule makes, and every one made in
# those, gets the same refusal. Each one's own interp command is hidden and
# answered from here, so that the interpreters it makes are guarded too.
proc ::fenRules::refuseExit {args} {
    return -code error "exit is not allowed in a rule"
}

proc ::fenRules::guard {path} {
    if {"exit" in [interp hidden $path]} {
        interp expose $path exit
    }
    interp alias $path exit {} ::fenRules::refuseExit
    if {"interp" ni [interp hidden $path]} {
        interp hide $path interp
    }
    interp alias $path interp {} ::fenRules::interpIn $path
}

set ::fenRules::interpWords {alias aliases bgerror cancel create debug delete eval exists expose hide hidden
    issafe invokehidden limit marktrusted recursionlimit share slaves target transfer}

proc ::fenRules::interpIn {path args} {
    set result [interp invokehidden $path interp {*}$args]
    set word [::tcl::prefix match -error {} $::fenRules::interpWords [lindex $args 0]]
    if {$word eq "create"} {
        ::fenRules::guard [concat $path $result]
    }
    return $result
}

# Loaded a second time into one interpreter, the driver keeps Tcl's own.
if {[info commands ::fenRules::interp] eq ""} {
    rename ::interp ::fenRules::interp
}
proc ::interp {args} {
    set result [::fenRules::interp {*}$args]
    set word [::tcl::prefix match -error {} $::fenRules::interpWords [lindex $args 0]]
    if {$word eq "create"} {
        ::fenRules::guard $result
    }
    return $result
}

# A procedure frame of its own in the global namespace: rules share no
# variables, each sees RuleName, the name of the rule, and the procedures a
# rule defines are global, so that lambdas of later rules find them too.
set ::fenRules::runner {{__rule_body__} {
    global RuleName
    evalRule $__rule_body__
} ::}

proc checkRules {fileOfRules} {
    set files {}
    set unreadable {}
    set seen {}
    ::fenRules::collect [::fenRules::fileName . $fileOfRules] files unreadable seen
    set malformed {}
    try {
        foreach path $files {
            if {[catch {::fenRules::readFile $path} text]} {
                lappend unreadable $path
                continue
            }
            if {[catch {::fenRules::parse $path $text} rules]} {
                lappend malformed $rules
                continue
            }
            foreach rule $rules {
                lassign $rule name line body
                set ::CodeFile $path
                # The host reports CodeLine + the error line + 1: the body's
                # first line is the one after "rule NAME".
                set ::CodeLine [expr {$line - 1}]
                set ::RuleName $name
                catch {apply $::fenRules::runner $body}
            }
        }
    } finally {
        unset -nocomplain ::CodeFile ::CodeLine ::RuleName
    }
    set problems {}
    if {[llength $unreadable]} {
        lappend problems "cannot read [join $unreadable {, }]"
    }
    foreach problem $malformed {
        lappend problems $problem
    }
    # The error code tells the checker how many rule files did not run.
    set notRun [expr {[llength $unreadable] + [llength $malformed]}]
    if {$notRun} {
        return -code error -errorcode [list FEN_RULE_FILES_NOT_RUN $notRun] [join $problems "\n"]
    }
}
