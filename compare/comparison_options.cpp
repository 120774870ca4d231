// The words that state a comparison's options.
#include "compare/comparison_options.h"

#include <string>

namespace vantrel {
namespace {

// States the options in two forms, as Japanese phrases and as command-line arguments, and compiles
// the patterns of ignored lines. Both forms fill an OptionsStatement from front to back: phrases
// go to `opening` until the first list is stored, and to `between` after that. joined() then
// strings the parts together in that order. There is room for two lists; a third would replace the
// second.
void add(std::string* out, std::string_view separator, std::string_view text) {
    if (!out->empty()) out->append(separator);
    out->append(text);
}

// Adds a phrase to the statement: after the first list when it has one.
void add(OptionsStatement* stated, std::string_view separator, std::string_view text) {
    // `opening` may still be empty and then takes no separator; `between` always follows an item,
    // so there the separator is always added.
    if (stated->items.empty()) return add(&stated->opening, separator, text);
    stated->between.append(separator);
    stated->between.append(text);
}

// Adds a list of items, after `opening_words`: the first list, or the later.
void add_list(OptionsStatement* stated, std::string_view separator, std::string_view opening_words,
              std::vector<std::string> items) {
    // An empty list adds nothing, not even its opening words.
    if (items.empty()) return;
    // The words go in before the items are stored, because add() chooses the place by whether
    // `items` is empty. The other way round, the first list's words would land behind it.
    add(stated, separator, opening_words);
    (stated->items.empty() ? stated->items : stated->later_items) = std::move(items);
}

// The chosen encodings' names, joined by `separator`.
std::string encoding_names(const std::vector<Encoding>& encodings, std::string_view separator) {
    std::string names;
    for (Encoding encoding : encodings) add(&names, separator, encoding_name(encoding));
    return names;
}

// Returns a reference, so the empty result is a static that outlives the call; a null
// `ignored_lines` means that there are no patterns.
const std::vector<std::string>& ignored_line_patterns(const LineRules& lines) {
    static const std::vector<std::string> none;
    return lines.ignored_lines ? lines.ignored_lines->texts() : none;
}

}  // namespace

// The separator stands only between items of one list. What divides a list from the text around it
// is already part of `opening` and `between`.
std::string OptionsStatement::joined() const {
    std::string text = opening;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    text += between;
    for (size_t i = 0; i < later_items.size(); ++i) {
        if (i > 0) text += separator;
        text += later_items[i];
    }
    return text;
}

OptionsStatement state_options_in_words(const ComparisonOptions& options) {
    OptionsStatement stated{"", {}, ", ", "", {}};
    const LineRules& lines = options.lines;
    if (lines.space == SpaceRule::kIgnoreChange) add(&stated, "、", "空白の量の違いを無視 (-b)");
    if (lines.space == SpaceRule::kIgnoreAll) add(&stated, "、", "空白をすべて無視 (-w)");
    if (lines.ignore_blank_lines) add(&stated, "、", "空行だけの違いを無視 (-B)");
    if (lines.ignore_case) add(&stated, "、", "大文字・小文字の違いを無視 (-i)");
    if (options.moves) add(&stated, "、", "移動したブロックを表示 (--moves)");
    if (options.new_files) add(&stated, "、", "片側だけのファイルの内容を表示 (-N)");
    // 0 states nothing; 50 adds "(-M50%)" to the phrase.
    if (options.rename_threshold != 0) {
        add(&stated, "、",
            "名前の変わったファイルを対にする (-M" + std::to_string(options.rename_threshold) +
                "%)");
    }
    // An empty list stands for the default encodings and is left unsaid.
    if (!options.encodings.empty()) {
        add(&stated, "、", "文字コード (--encoding)：" + encoding_names(options.encodings, ", "));
    }
    // With patterns of both kinds, these become `items` and the excluded names `later_items`; with
    // only one kind, that one becomes `items`.
    add_list(&stated, "、", "無視する行 (-I)：", ignored_line_patterns(lines));
    add_list(&stated, "、", "除外する名前 (-x)：", options.excluded_patterns);
    return stated;
}

std::string options_in_words(const ComparisonOptions& options) {
    return state_options_in_words(options).joined();
}

OptionsStatement state_options_as_arguments(const ComparisonOptions& options) {
    OptionsStatement stated{"", {}, " ", "", {}};
    const LineRules& lines = options.lines;
    if (lines.space == SpaceRule::kIgnoreChange) add(&stated, " ", "--ignore-space-change");
    if (lines.space == SpaceRule::kIgnoreAll) add(&stated, " ", "--ignore-all-space");
    if (lines.ignore_blank_lines) add(&stated, " ", "--ignore-blank-lines");
    if (lines.ignore_case) add(&stated, " ", "--ignore-case");
    if (options.moves) add(&stated, " ", "--moves");
    if (options.new_files) add(&stated, " ", "--new-file");
    if (options.rename_threshold != 0) {
        add(&stated, " ", "--find-renames=" + std::to_string(options.rename_threshold));
    }
    if (!options.encodings.empty()) {
        add(&stated, " ", "--encoding=" + encoding_names(options.encodings, ","));
    }
    // The words of a list follow the others after a blank (none at the start).
    auto words_of = [](std::string_view option, const std::vector<std::string>& patterns) {
        std::vector<std::string> words;
        // Each pattern repeats the option: "a" and "b" become "--exclude=a" and "--exclude=b".
        for (const std::string& pattern : patterns) words.push_back(std::string(option) + pattern);
        return words;
    };
    // Gives the blank as opening words, hence the empty separator in the calls below. It is asked
    // again for the second list, since the first may have been added by then: --moves with the
    // excluded pattern "*.o" gives the opening "--moves " and then "--exclude=*.o", while a list
    // that starts the statement gets no blank.
    auto list_opening = [&] { return stated.opening.empty() && stated.items.empty() ? "" : " "; };
    add_list(&stated, "", list_opening(),
             words_of("--ignore-matching-lines=", ignored_line_patterns(lines)));
    add_list(&stated, "", list_opening(), words_of("--exclude=", options.excluded_patterns));
    return stated;
}

bool set_ignored_lines(const std::vector<std::string>& patterns, ComparisonOptions* options,
                       std::string* problem) {
    // Dropped first, so neither an empty list nor a failed compile leaves the earlier patterns in
    // force.
    options->lines.ignored_lines = nullptr;
    if (patterns.empty()) return true;
    options->lines.ignored_lines = LinePatterns::compile(patterns, problem);
    // A null result from compile() is what counts as failure; `problem` is handed to it for the
    // reason.
    return options->lines.ignored_lines != nullptr;
}

std::string options_as_arguments(const ComparisonOptions& options) {
    return state_options_as_arguments(options).joined();
}

}  // namespace vantrel
