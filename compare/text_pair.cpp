// Reading, decoding, splitting and matching a pair of text files.
#include "compare/text_pair.h"

#include "base/dlog.h"
#include "platform/file_io.h"
#include "text/line_split.h"
#include "text/text_decoding.h"

namespace vantrel {
namespace {

constexpr Encoding encodings_to_try[] = {Encoding::kUtf8, Encoding::kShiftJis, Encoding::kCp932,
                                         Encoding::kEucJp};

}  // namespace

std::optional<TextLines> read_text_lines(const std::string& path) {
    Error error;
    std::optional<std::string> bytes = read_file(path, &error);
    if (!bytes) {
        dlog("e, " + error.text + ": " + path);
        return std::nullopt;
    }
    for (Encoding encoding : encodings_to_try) {
        std::optional<std::string> text = decode_strict(encoding, *bytes);
        if (!text) {
            dlog("e, Failed to open with encoding: " + std::string(encoding_name(encoding)));
            continue;
        }
        TextLines result;
        bytes.reset();
        result.text = std::make_unique<const std::string>(std::move(*text));
        result.lines = split_lines(*result.text);
        result.storage = storage_of(encoding, *result.text);
        return result;
    }
    dlog("e, Could not open the file with any of the common encodings.");
    return std::nullopt;
}

std::optional<TextComparison> compare_text_files(const std::string& left_path,
                                                 const std::string& right_path) {
    std::optional<TextLines> left = read_text_lines(left_path);
    std::optional<TextLines> right = read_text_lines(right_path);
    if (!left || !right) return std::nullopt;
    TextComparison comparison{std::move(*left), std::move(*right), {}};
    comparison.opcodes = match_lines(comparison.left.lines, comparison.right.lines);
    return comparison;
}

}  // namespace vantrel
