// The error box of a launch without a window, in a Tk interpreter of its own
// whose main window stays hidden.
#include "ui/error_box.h"

#include <tcl.h>
#include <tk.h>

#include <exception>
#include <string>

#include "base/constants.h"
#include "base/dlog.h"
#include "ui/tcl_words.h"

namespace vantrel {
namespace {

bool run(Tcl_Interp* interp, std::initializer_list<std::string_view> words) {
    try {
        run_tcl_command(interp, words);
        return true;
    } catch (const std::exception&) {
        return false;  // Tcl's message stays the interpreter's result
    }
}

}  // namespace

void show_error_box(std::string_view title, std::string_view text) {
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    Tcl_SetVar(interp, "argv0", std::string(toolname).c_str(), TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "argv", "", TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "argc", "0", TCL_GLOBAL_ONLY);
    bool shown = Tcl_Init(interp) == TCL_OK && Tk_Init(interp) == TCL_OK &&
                 run(interp, {"wm", "withdraw", "."}) &&
                 run(interp, {"tk_messageBox", "-title", title, "-message", text, "-icon", "error",
                              "-type", "ok"});
    if (!shown) dlog(std::string("w, error box not shown: ") + Tcl_GetStringResult(interp));
    Tcl_DeleteInterp(interp);
}

}  // namespace vantrel
