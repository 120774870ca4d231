// Tcl commands built as lists of words.
#include "ui/tcl_words.h"

#include <stdexcept>

namespace vantrel {

Tcl_Obj* tcl_text(std::string_view text) {
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

std::string run_tcl_command(Tcl_Interp* interp, const std::vector<Tcl_Obj*>& words) {
    Tcl_Obj* command = Tcl_NewListObj(static_cast<int>(words.size()), words.data());
    Tcl_IncrRefCount(command);
    int status = Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(command);
    std::string result = Tcl_GetStringResult(interp);
    if (status != TCL_OK) throw std::runtime_error(result);
    return result;
}

std::string run_tcl_command(Tcl_Interp* interp, std::initializer_list<std::string_view> words) {
    std::vector<Tcl_Obj*> objects;
    for (std::string_view word : words) objects.push_back(tcl_text(word));
    return run_tcl_command(interp, objects);
}

}  // namespace vantrel
