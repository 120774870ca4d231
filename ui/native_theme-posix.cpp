// The theme on X11: clam, the cleanest of Tk's built-in themes.
#include "ui/native_theme.h"

namespace vantrel {

std::span<const std::string_view> preferred_themes() {
    static constexpr std::string_view kThemes[] = {"clam", "default"};
    return kThemes;
}

}  // namespace vantrel
