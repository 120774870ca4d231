// Encoding, byte-order mark and line breaks of a compared file, in words.
#include "compare/text_storage.h"

#include <iterator>
#include <vector>

namespace vantrel {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";  // UTF-8's byte-order mark

std::string_view encoding_shown(Encoding encoding) {
    switch (encoding) {
        case Encoding::kUtf8:
            return "UTF-8";
        case Encoding::kShiftJis:
            return "Shift_JIS";
        case Encoding::kCp932:
            return "CP932";
        case Encoding::kEucJp:
            return "EUC-JP";
        case Encoding::kUtf16Le:
            return "UTF-16LE";
        case Encoding::kUtf16Be:
            return "UTF-16BE";
        case Encoding::kWindows1252:
            return "Windows-1252";
        case Encoding::kIso8859_1:
            return "ISO-8859-1";
    }
    return "?";
}

std::string join(const std::vector<std::string_view>& parts, std::string_view between) {
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += between;
        out += part;
    }
    return out;
}

// "LF", "LF, CRLF", or "なし" when the text has no line end.
std::string line_ends(const LineBreaks& b) {
    std::vector<std::string_view> kinds;
    if (b.lf) kinds.push_back("LF");
    if (b.crlf) kinds.push_back("CRLF");
    if (b.cr) kinds.push_back("CR");
    return kinds.empty() ? "なし" : join(kinds, ", ");
}

// "FF, U+2028", or "なし".
std::string other_breaks(const LineBreaks& b) {
    std::vector<std::string_view> kinds;
    for (size_t i = 0; i < std::size(kOtherBreakNames); ++i) {
        if (b.others & (1u << i)) kinds.push_back(kOtherBreakNames[i]);
    }
    return kinds.empty() ? "なし" : join(kinds, ", ");
}

std::string_view yes_no(bool yes) { return yes ? "あり" : "なし"; }

// The last line ends in a break; an empty file has no last line.
bool final_break(const TextStorage& s) { return s.breaks.final_break; }

}  // namespace

TextStorage storage_of(Encoding encoding, std::string_view text) {
    TextStorage storage;
    storage.encoding = encoding;
    storage.bom =
        is_utf16(encoding) || (encoding == Encoding::kUtf8 && text.substr(0, kBom.size()) == kBom);
    storage.breaks = find_line_breaks(text);
    storage.empty = text.empty();
    return storage;
}

std::string describe_storage(const TextStorage& s) {
    std::string out(encoding_shown(s.encoding));
    out += s.bom ? ", BOM あり" : ", BOM なし";
    const int kinds = s.breaks.lf + s.breaks.crlf + s.breaks.cr;
    out += kinds == 0   ? std::string(", 改行なし")
           : kinds == 1 ? ", 改行 " + line_ends(s.breaks)
                        : ", 改行 混在 (" + line_ends(s.breaks) + ")";
    if (!s.empty && !final_break(s)) out += ", 最終行の改行なし";
    if (s.breaks.others != 0) out += ", 他の区切り " + other_breaks(s.breaks);
    return out;
}

std::string storage_differences(const TextStorage& l, const TextStorage& r, bool only_break_order) {
    std::vector<std::string> parts;
    auto add = [&](std::string_view what, std::string_view left, std::string_view right) {
        parts.push_back(std::string(what) + " (L: " + std::string(left) +
                        ", R: " + std::string(right) + ")");
    };
    if (l.encoding != r.encoding)
        add("文字コード", encoding_shown(l.encoding), encoding_shown(r.encoding));
    if (l.bom != r.bom) add("BOM", yes_no(l.bom), yes_no(r.bom));
    const bool ends_differ =
        l.breaks.lf != r.breaks.lf || l.breaks.crlf != r.breaks.crlf || l.breaks.cr != r.breaks.cr;
    if (ends_differ) add("改行コード", line_ends(l.breaks), line_ends(r.breaks));
    if (final_break(l) != final_break(r))
        add("最終行の改行", yes_no(final_break(l)), yes_no(final_break(r)));
    if (l.breaks.others != r.breaks.others)
        add("他の区切り", other_breaks(l.breaks), other_breaks(r.breaks));
    if (parts.empty() && only_break_order) {
        parts.push_back("改行コードの位置 (L: " + line_ends(l.breaks) +
                        ", R: " + line_ends(r.breaks) + ")");
    }
    if (parts.empty()) return "";
    std::string out = "行に表れない違い：";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "、" : "") + parts[i];
    return out;
}

}  // namespace vantrel
