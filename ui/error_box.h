// A message box with the error icon for a launch that has no window of its
// own: how a failure reaches someone who cannot see standard error.
#ifndef VANTREL_UI_ERROR_BOX_H_
#define VANTREL_UI_ERROR_BOX_H_

#include <string_view>

namespace vantrel {

// Shows `text` under `title` and returns when the user closed the box.
// Without a display (or Tk), nothing is shown and the log says why.
void show_error_box(std::string_view title, std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_UI_ERROR_BOX_H_
