// A grey name inside an empty text field, drawn by the field's own style while
// the field is empty and has no keyboard focus; the field's text stays empty.
#ifndef VANTREL_UI_FIELD_PLACEHOLDER_H_
#define VANTREL_UI_FIELD_PLACEHOLDER_H_

#include <tcl.h>

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// A theme's ttk::entry layout (what "ttk::style layout TEntry" gives) with a
// text element under the text area, where the field's own text starts; the
// borders drawn before their contents, so that the field does not paint over
// it. Nothing when the layout has no text area.
std::optional<std::string> entry_layout_with_placeholder(std::string_view layout);

// Gives the ttk::entry `field`, just created, the placeholder `text`: a style
// of its own that shows it, and a text variable whose writes mark the field
// empty or not. Call once the theme is chosen.
void add_field_placeholder(Tcl_Interp* interp, std::string_view field, std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_UI_FIELD_PLACEHOLDER_H_
