// The Tcl commands through which the window's controls reach the MainWindow
// (::vantrel::drop_file, ::vantrel::select_file, ::vantrel::on_button_click,
// ::vantrel::on_close), and the decoding of dropped file URIs put in place
// of tkdnd's own.
#ifndef VANTREL_UI_WINDOW_COMMANDS_H_
#define VANTREL_UI_WINDOW_COMMANDS_H_

#include <tcl.h>

#include "ui/main_window.h"

namespace vantrel {

// `window` must outlive the interpreter's use of the commands.
void register_window_commands(Tcl_Interp* interp, MainWindow& window);

// Replaces ::tkdnd::urn_unquote (tkdnd must be loaded) with urn_unquote().
void register_drop_uri_decoding(Tcl_Interp* interp);

}  // namespace vantrel

#endif  // VANTREL_UI_WINDOW_COMMANDS_H_
