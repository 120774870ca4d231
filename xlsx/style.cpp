// Small builders for cell styles.
#include "xlsx/style.h"

namespace vantrel {

BorderSide thin(std::optional<uint32_t> color) { return BorderSide{LineStyle::kThin, color}; }

}  // namespace vantrel
