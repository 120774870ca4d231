// The words that state a comparison's options.
#include "compare/comparison_options.h"

namespace vantrel {
namespace {

void add(std::string* out, std::string_view separator, std::string_view text) {
    if (!out->empty()) out->append(separator);
    out->append(text);
}

}  // namespace

std::string OptionsStatement::joined() const {
    std::string text = opening;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    return text;
}

OptionsStatement state_options_in_words(const ComparisonOptions& options) {
    OptionsStatement stated{"", {}, ", "};
    std::string& words = stated.opening;
    const LineRules& lines = options.lines;
    if (lines.space == SpaceRule::kIgnoreChange) add(&words, "、", "空白の量の違いを無視 (-b)");
    if (lines.space == SpaceRule::kIgnoreAll) add(&words, "、", "空白をすべて無視 (-w)");
    if (lines.ignore_blank_lines) add(&words, "、", "空行だけの違いを無視 (-B)");
    if (lines.ignore_case) add(&words, "、", "大文字・小文字の違いを無視 (-i)");
    if (options.moves) add(&words, "、", "移動したブロックを表示 (--moves)");
    if (!options.excluded_patterns.empty()) {
        add(&words, "、", "除外する名前 (-x)：");
        stated.items = options.excluded_patterns;
    }
    return stated;
}

std::string options_in_words(const ComparisonOptions& options) {
    return state_options_in_words(options).joined();
}

OptionsStatement state_options_as_arguments(const ComparisonOptions& options) {
    OptionsStatement stated{"", {}, " "};
    std::string& words = stated.opening;
    const LineRules& lines = options.lines;
    if (lines.space == SpaceRule::kIgnoreChange) add(&words, " ", "--ignore-space-change");
    if (lines.space == SpaceRule::kIgnoreAll) add(&words, " ", "--ignore-all-space");
    if (lines.ignore_blank_lines) add(&words, " ", "--ignore-blank-lines");
    if (lines.ignore_case) add(&words, " ", "--ignore-case");
    if (options.moves) add(&words, " ", "--moves");
    if (!options.excluded_patterns.empty() && !words.empty()) words += " ";
    for (const std::string& pattern : options.excluded_patterns) {
        stated.items.push_back("--exclude=" + pattern);
    }
    return stated;
}

std::string options_as_arguments(const ComparisonOptions& options) {
    return state_options_as_arguments(options).joined();
}

}  // namespace vantrel
