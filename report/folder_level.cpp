// The order of a level's entries.
#include "report/folder_level.h"

#include "text/utf8.h"

namespace vantrel {

bool name_less(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = next_code_point(a, i);
        char32_t y = next_code_point(b, j);
        if (x != y) return x < y;
    }
    return i == a.size() && j < b.size();
}

}  // namespace vantrel
