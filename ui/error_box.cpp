// The error box of a launch without a window, in a Tk interpreter of its own
// whose main window stays hidden.
#include "ui/error_box.h"

#include <tcl.h>
#include <tk.h>

#include <string>

#include "base/constants.h"
#include "base/dlog.h"

namespace vantrel {
namespace {

Tcl_Obj* text_obj(std::string_view text) {
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

bool run(Tcl_Interp* interp, std::initializer_list<std::string_view> words) {
    Tcl_Obj* command = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(command);
    for (std::string_view word : words) Tcl_ListObjAppendElement(interp, command, text_obj(word));
    int status = Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(command);
    return status == TCL_OK;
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
