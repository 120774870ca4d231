// Native file drops on X11: none; tkdnd takes drops there.
#include "ui/native_drop.h"

namespace vantrel {

bool accept_native_drops(Tcl_Interp*) { return false; }

}  // namespace vantrel
