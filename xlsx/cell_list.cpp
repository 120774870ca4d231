// A list cut to what one cell holds, at an item's end.
#include "xlsx/cell_list.h"

#include "xlsx/cell_text.h"

namespace vantrel {
namespace {

// The text with the first `kept` of `items`, and the count of the others
// when there are any.
std::string with_items(std::string_view opening, const std::vector<std::string>& items,
                       std::string_view separator, std::string_view closing, size_t kept) {
    std::string text(opening);
    for (size_t i = 0; i < kept; ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    if (kept < items.size()) {
        if (kept > 0) text += separator;
        text += "… and " + std::to_string(items.size() - kept) + " more";
    }
    text += closing;
    return text;
}

bool fits(std::string_view text) {
    std::string prepared;
    return prepare_text(text, &prepared) == WriteStatus::kOk;
}

}  // namespace

std::string list_in_cell(std::string_view opening, const std::vector<std::string>& items,
                         std::string_view separator, std::string_view closing) {
    std::string whole = with_items(opening, items, separator, closing, items.size());
    if (fits(whole)) return whole;
    // One more item kept always lengthens the text by more than one fewer
    // digit in the count shortens it: what fits is a prefix of the items.
    size_t low = 0, high = items.size();  // `low` items fit (or none do); `high` do not
    while (high - low > 1) {
        const size_t mid = low + (high - low) / 2;
        if (fits(with_items(opening, items, separator, closing, mid))) {
            low = mid;
        } else {
            high = mid;
        }
    }
    return with_items(opening, items, separator, closing, low);
}

}  // namespace vantrel
