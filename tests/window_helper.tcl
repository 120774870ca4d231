# A second Tk program for the window's end-to-end test: a drag source that
# offers file URIs (set with "set ::uris {...}"), and a reader of the window's
# state through Tk's send. Reads one Tcl command per line on stdin and answers
# each with one line: the status (0 ok, 1 error), a blank and the result with
# backslashes and newlines escaped.
package require tkdnd

wm title . "drag source"
wm geometry . 160x80+760+420
label .source -text "drag from here" -background "#ffe08a"
pack .source -fill both -expand 1

set ::uris {}
tkdnd::drag_source register .source DND_Files
bind .source <<DragInitCmd>> {list copy DND_Files $::uris}

fconfigure stdin -encoding utf-8 -translation lf
fconfigure stdout -encoding utf-8 -translation lf

proc serve {} {
    if {[gets stdin line] < 0} {
        exit
    }
    set status [catch {uplevel #0 $line} result]
    puts "$status [string map [list \\ \\\\ \n \\n] $result]"
    flush stdout
}
fileevent stdin readable serve
