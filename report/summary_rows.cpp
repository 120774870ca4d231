// The summary table's row writers and the small helpers around detail sheets.
#include "report/summary_rows.h"

#include <cmath>
#include <cstdio>

#include "platform/file_io.h"
#include "platform/path_display.h"

namespace vantrel {

int tno = 0;

namespace {

std::string shown_path(std::string_view path, bool flg) {
    return flg ? base_name(path) : display_full_path(path);
}

void write_paths(Sheet& tws, uint32_t idx, std::string_view fname1, std::string_view fname2,
                 bool flg) {
    tws.text(idx, summary_col::D, shown_path(fname1, flg));
    tws.text(idx, summary_col::E, shown_path(fname2, flg));
}

}  // namespace

void cr_ws_aft(Sheet& tws, uint32_t idx, const Sheet& ws, std::string_view fname1,
               std::string_view fname2, bool flg) {
    using namespace summary_col;
    const std::string& t = ws.title();
    Style link;
    link.hyperlink = true;
    tws.internal_link(idx, C, "'" + t + "'!A1", t, link);
    write_paths(tws, idx, fname1, fname2, flg);
    tws.text(idx, F, base_name(fname1));
    std::string row = std::to_string(idx);
    tws.formula(idx, G, "=IF(H" + row + " <> 0, \"あり\", \"なし\")");
    tws.formula(idx, H, "=COUNTIF('" + t + "'!D:D, \"x\")");
    auto check = [&](const char* column) {
        return "=IF(SUMPRODUCT(('" + t + "'!D:D=\"x\")*('" + t + "'!" + column + ":" + column +
               "<>\"\"))=H" + row + ", \"OK\", \"NG\")";
    };
    tws.formula(idx, J, check("B"));
    tws.formula(idx, K, check("C"));
}

void cr_ws_aft2(Sheet& tws, uint32_t idx, std::string_view title, std::string_view fname1,
                std::string_view fname2, bool flg, std::string_view text) {
    using namespace summary_col;
    tws.text(idx, C, title);
    write_paths(tws, idx, fname1, fname2, flg);
    std::string left = base_name(fname1);
    std::string right = base_name(fname2);
    tws.text(idx, F, left != "存在しない" && !right.empty() ? left : right);
    tws.text(idx, G, text);
    tws.number(idx, H, 0);
    tws.text(idx, J, "-");
    tws.text(idx, K, "-");
}

bool is_text_file(const std::string& path, size_t blocksize) {
    if (path_kind(path) != PathKind::kFile) return false;
    std::optional<std::string> head = read_file_prefix(path, blocksize);
    return head && head->find('\0') == std::string::npos;
}

std::string repchar(std::string_view text) {
    ++tno;
    char number[32];
    std::snprintf(number, sizeof number, "%03d", tno);
    return repchar_old(text) + number;
}

std::string repchar_old(std::string_view text) {
    // One pass gives the same text as replacing the characters one after the
    // other: "_" is none of them, so no replacement makes a new match.
    static constexpr std::string_view kHalfwidthMiddleDot = "\xEF\xBD\xA5";
    static constexpr std::string_view kReplaced = "*:\\/?[]\"-() ";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, kHalfwidthMiddleDot.size()) == kHalfwidthMiddleDot) {
            out += '_';
            i += kHalfwidthMiddleDot.size() - 1;
        } else {
            out += kReplaced.find(text[i]) != std::string_view::npos ? '_' : text[i];
        }
    }
    return out;
}

std::string format_time(double seconds) {
    double minutes = std::floor(seconds / 60);
    double rest = seconds - minutes * 60;
    double hours = std::floor(minutes / 60);
    minutes -= hours * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f:%02.0f:%05.2f", hours, minutes, rest);
    return text;
}

}  // namespace vantrel
