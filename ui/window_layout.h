// The main window's controls and where they stand: two path fields, each with
// a Browse button, the folder/file menu and the Submit button under it; below
// them the check boxes of what a comparison may ignore and the fields of its
// other options.
#ifndef VANTREL_UI_WINDOW_LAYOUT_H_
#define VANTREL_UI_WINDOW_LAYOUT_H_

#include <tcl.h>

namespace vantrel {

// Creates and places the controls in the main window; with `tkdnd_drops`,
// the path fields also take files dropped through tkdnd. The window's
// commands (window_commands.h) must be registered.
void lay_out_window(Tcl_Interp* interp, bool tkdnd_drops);

}  // namespace vantrel

#endif  // VANTREL_UI_WINDOW_LAYOUT_H_
