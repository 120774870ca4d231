// The window mode: the way in without command-line words.
#ifndef VANTREL_UI_WINDOW_MODE_H_
#define VANTREL_UI_WINDOW_MODE_H_

#include "ui/main_window.h"

namespace vantrel {

// Builds the window, whose Submit runs `report`, and runs its event loop; the
// process ends when the window is closed. Returns (with status 1) only when
// no window could be made.
int run_window(ReportFunction report);

}  // namespace vantrel

#endif  // VANTREL_UI_WINDOW_MODE_H_
