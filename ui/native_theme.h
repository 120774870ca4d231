// The themed widgets' look that suits the platform's desktop.
#ifndef VANTREL_UI_NATIVE_THEME_H_
#define VANTREL_UI_NATIVE_THEME_H_

#include <span>
#include <string_view>

namespace vantrel {

// Tk's built-in themes to use, best first: the first one that this Tk has.
std::span<const std::string_view> preferred_themes();

}  // namespace vantrel

#endif  // VANTREL_UI_NATIVE_THEME_H_
