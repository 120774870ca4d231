// File drops taken from the system itself where the tkdnd extension cannot
// be had (Windows): each drop on a path field reaches ::vantrel::drop_file
// with the same data text as tkdnd gives (paths with blanks in braces,
// several paths separated by blanks).
#ifndef VANTREL_UI_NATIVE_DROP_H_
#define VANTREL_UI_NATIVE_DROP_H_

struct Tcl_Interp;

namespace vantrel {

// Makes the main window `.` of `interp` take file drops from the system; a
// drop over .entry1 or .entry2 calls "::vantrel::drop_file entry1|entry2
// data", one elsewhere is ignored. Call on the Tk thread once the window is
// built. False where the system offers no such drops (tkdnd serves there).
bool accept_native_drops(Tcl_Interp* interp);

}  // namespace vantrel

#endif  // VANTREL_UI_NATIVE_DROP_H_
