// The window mode over Tcl/Tk: an interpreter with Tk, the toolkit and the
// window built on it, and Tk's event loop.
#include "ui/window_mode.h"

#include <tk.h>

#include <exception>
#include <iostream>
#include <string>

#include "base/constants.h"
#include "base/dlog.h"
#include "ui/tk_toolkit.h"

namespace vantrel {

int run_window(ReportFunction report) {
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    // Tk names the application and its window class after argv0.
    Tcl_SetVar(interp, "argv0", std::string(toolname).c_str(), TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "argv", "", TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "argc", "0", TCL_GLOBAL_ONLY);
    if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK) {
        std::string reason = Tcl_GetStringResult(interp);
        dlog("e, window not opened: " + reason);
        std::cerr << toolname << ": cannot open the window: " << reason << "\n";
        return 1;
    }
    // Both live until the process ends in on_close: never destroyed, so that
    // a worker still running then never meets a dead window.
    auto* toolkit = new TkToolkit(interp);
    auto* window = new MainWindow(*toolkit, system_clock(), std::move(report));
    try {
        toolkit->build(*window);
    } catch (const std::exception& e) {
        dlog(std::string("e, window not built: ") + e.what());
        std::cerr << toolname << ": cannot build the window: " << e.what() << "\n";
        return 1;
    }
    Tk_MainLoop();
    // The window went away without a close request (destroyed from outside).
    window->on_close();
}

}  // namespace vantrel
