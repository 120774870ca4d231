// The theme on Windows: the system's own look, through Tk's native themes.
#include "ui/native_theme.h"

namespace vantrel {

std::span<const std::string_view> preferred_themes() {
    static constexpr std::string_view kThemes[] = {"vista", "xpnative", "winnative", "default"};
    return kThemes;
}

}  // namespace vantrel
