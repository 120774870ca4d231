// The --encoding list read from its names, and the default list.
#include "compare/chosen_encodings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vantrel {
namespace {

// Turns the names given to --encoding into an ordered list without repeats. set_encodings() cuts
// each list at its commas, trims each name and looks it up with choosable_encoding(), which tries
// the main names before these aliases. The result reaches the options only once all names are
// accepted. The default list is stored as an empty one, which encodings_in_order() turns back into
// the defaults.
constexpr std::pair<std::string_view, Encoding> kAliases[] = {
    {"latin-1", Encoding::kIso8859_1},
    {"latin1", Encoding::kIso8859_1},
    {"cp1252", Encoding::kWindows1252},
};

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // Folds A to Z only, whatever the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first: std::equal would otherwise read past the end of a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view without_blanks_around(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone becomes an empty name, which set_encodings() refuses.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string known_names() {
    std::string names;
    for (Encoding encoding : kChoosableEncodings) {
        if (!names.empty()) names += ", ";
        names += encoding_name(encoding);
    }
    return "(known: " + names + ")";
}

}  // namespace

std::optional<Encoding> choosable_encoding(std::string_view name) {
    for (Encoding encoding : kChoosableEncodings) {
        if (same_ignoring_ascii_case(name, encoding_name(encoding))) return encoding;
    }
    for (const auto& [alias, encoding] : kAliases) {
        if (same_ignoring_ascii_case(name, alias)) return encoding;
    }
    return std::nullopt;
}

bool set_encodings(const std::vector<std::string>& lists, ComparisonOptions* options,
                   std::string* problem) {
    // Cleared before parsing, so a refused list leaves no earlier choice behind.
    options->encodings.clear();
    std::vector<Encoding> chosen;
    for (const std::string& list : lists) {
        size_t at = 0;
        while (true) {
            // Without a further comma, find() gives npos and the name runs to the end of the list.
            // In "utf-8, cp932" the first name ends at 5, and the second starts at 6 and ends at
            // 12.
            const size_t comma = std::min(list.find(',', at), list.size());
            const std::string_view name =
                without_blanks_around(std::string_view(list).substr(at, comma - at));
            // Also met by an empty list and by a trailing comma: "utf-8," leaves an empty name
            // after it.
            if (name.empty()) {
                *problem = "empty name in --encoding '" + list + "' " + known_names();
                return false;
            }
            const std::optional<Encoding> encoding = choosable_encoding(name);
            if (!encoding) {
                *problem =
                    "unknown encoding '" + std::string(name) + "' for --encoding " + known_names();
                return false;
            }
            // Compares encodings, not spellings, so "latin1,iso-8859-1" gives one entry.
            if (std::find(chosen.begin(), chosen.end(), *encoding) == chosen.end()) {
                chosen.push_back(*encoding);
            }
            if (comma == list.size()) break;
            at = comma + 1;
        }
    }
    // The order counts: the default encodings in another order are stored as a choice.
    if (!std::equal(chosen.begin(), chosen.end(), std::begin(kDefaultEncodings),
                    std::end(kDefaultEncodings))) {
        options->encodings = std::move(chosen);
    }
    return true;
}

std::vector<Encoding> encodings_in_order(const std::vector<Encoding>& chosen) {
    if (!chosen.empty()) return chosen;
    return {std::begin(kDefaultEncodings), std::end(kDefaultEncodings)};
}

}  // namespace vantrel
