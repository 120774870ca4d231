// The window's icon, read from a Windows .ico file.
#ifndef VANTREL_UI_WINDOW_ICON_H_
#define VANTREL_UI_WINDOW_ICON_H_

#include <tcl.h>

#include <string>

namespace vantrel {

// Gives the main window every image of the icon file at `path`. An icon that
// cannot be read or shown is logged as a warning; the window keeps Tk's own.
void set_window_icon(Tcl_Interp* interp, const std::string& path);

}  // namespace vantrel

#endif  // VANTREL_UI_WINDOW_ICON_H_
