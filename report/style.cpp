// Small builders for cell styles.
#include "report/style.h"

namespace vantrel {

BorderSide thin(std::optional<uint32_t> color) { return BorderSide{LineStyle::kThin, color}; }

Style with_box(Style style, BorderSide side) {
    style.left = style.right = style.top = style.bottom = side;
    return style;
}

}  // namespace vantrel
