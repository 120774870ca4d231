// Reading, decoding, splitting and matching a pair of text files.
#include "compare/text_pair.h"

#include "base/dlog.h"
#include "platform/file_io.h"
#include "text/line_split.h"
#include "text/text_decoding.h"

namespace vantrel {
namespace {

constexpr Encoding kCommonEncodings[] = {Encoding::kUtf8, Encoding::kShiftJis, Encoding::kCp932,
                                         Encoding::kEucJp};

}  // namespace

std::optional<TextLines> read_text_lines(const std::string& path) {
    Error error;
    std::optional<std::string> bytes = read_file(path, &error);
    if (!bytes) {
        dlog("e, " + error.text + ": " + path);
        return std::nullopt;
    }
    for (Encoding encoding : encodings_to_try(*bytes)) {
        std::optional<std::string> text = decode_file(encoding, *bytes);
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

bool is_text_head(std::string_view head) {
    return head.find('\0') == std::string_view::npos || utf16_by_mark(head).has_value();
}

std::vector<Encoding> encodings_to_try(std::string_view bytes) {
    std::vector<Encoding> encodings(std::begin(kCommonEncodings), std::end(kCommonEncodings));
    const std::optional<Encoding> utf16 = utf16_by_mark(bytes);
    if (!utf16) return encodings;
    const bool nul_in_head = bytes.substr(0, kTextTestSize).find('\0') != std::string_view::npos;
    if (nul_in_head) return {*utf16};
    encodings.push_back(*utf16);
    return encodings;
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
