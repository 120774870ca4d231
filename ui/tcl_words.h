// Running a Tcl command from C++ words, none of them parsed: the one way this
// program talks to Tcl, so that no path or file name is ever read as Tcl.
#ifndef VANTREL_UI_TCL_WORDS_H_
#define VANTREL_UI_TCL_WORDS_H_

#include <tcl.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A new Tcl string object holding `text`, with no reference kept: hand it
// straight to a list or a command.
Tcl_Obj* tcl_text(std::string_view text);

// Runs the words as one command at global level; returns its result and
// throws std::runtime_error with Tcl's message when it fails.
std::string run_tcl_command(Tcl_Interp* interp, const std::vector<Tcl_Obj*>& words);
std::string run_tcl_command(Tcl_Interp* interp, std::initializer_list<std::string_view> words);

}  // namespace vantrel

#endif  // VANTREL_UI_TCL_WORDS_H_
