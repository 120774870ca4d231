// The summary table's row writers, its next row and its sheet counter.
#include "report/summary_table.h"

#include <algorithm>
#include <cstdio>

#include "base/dlog.h"

#include "platform/path_display.h"
#include "report/detail_sheet.h"
#include "report/summary_rows.h"

namespace vantrel {
namespace {

constexpr std::string_view kMissing = "存在しない";

std::string shown_path(std::optional<std::string_view> path, bool flg) {
    if (!path) return std::string(kMissing);
    return flg ? base_name(*path) : display_full_path(*path);
}

}  // namespace

SummaryTable::SummaryTable(Workbook& twb, Sheet& tws, uint32_t first_row)
    : twb_(twb), tws_(tws), idx_(first_row) {}

std::string SummaryTable::repchar(std::string_view text) {
    ++tno_;
    char number[32];
    std::snprintf(number, sizeof number, "%03d", tno_);
    return repchar_old(text) + number;
}

void SummaryTable::cr_ws_aft(const Sheet& ws, const DetailSheetOutcome& filled,
                             std::string_view fname1, std::string_view fname2, bool flg) {
    using namespace summary_col;
    const uint32_t idx = idx_++;
    const std::string& t = ws.title();
    Style link;
    link.hyperlink = true;
    tws_.internal_link(idx, C, "'" + t + "'!A1", t, link);
    tws_.text(idx, D, shown_path(fname1, flg));
    tws_.text(idx, E, shown_path(fname2, flg));
    tws_.text(idx, F, base_name(fname1));
    std::string row = std::to_string(idx);
    tws_.formula(idx, G, "=IF(H" + row + " <> 0, \"あり\", \"なし\")");
    tws_.formula(idx, H, "=COUNTIF('" + t + "'!D:D, \"x\")");
    // The reviewers' checks run over the sheet's comparison rows only: over
    // whole columns they cost two million cells each, and a report of a few
    // hundred sheets takes minutes and gigabytes to open.
    const std::string last = std::to_string(std::max<uint32_t>(filled.last_row, 3));
    auto range = [&](char column) {
        return "'" + t + "'!" + column + "3:" + column + last;
    };
    auto check = [&](char column) {
        return "=IF(SUMPRODUCT((" + range('D') + "=\"x\")*(" + range(column) +
               "<>\"\"))=H" + row + ", \"OK\", \"NG\")";
    };
    tws_.formula(idx, J, check('B'));
    tws_.formula(idx, K, check('C'));
    if (!filled.note.empty()) tws_.text(idx, L, filled.note);
}

void SummaryTable::cr_ws_aft2(std::string_view title, std::optional<std::string_view> fname1,
                              std::optional<std::string_view> fname2, bool flg,
                              std::string_view text) {
    using namespace summary_col;
    const uint32_t idx = idx_++;
    tws_.text(idx, C, title);
    tws_.text(idx, D, shown_path(fname1, flg));
    tws_.text(idx, E, shown_path(fname2, flg));
    // The left name, unless the left side is missing or the right path ends
    // in a separator (then the right one, which may be empty).
    const std::string right = fname2 ? base_name(*fname2) : std::string(kMissing);
    tws_.text(idx, F, fname1 && !right.empty() ? base_name(*fname1) : right);
    tws_.text(idx, G, text);
    tws_.number(idx, H, 0);
    tws_.text(idx, J, "-");
    tws_.text(idx, K, "-");
}

void SummaryTable::add_text_pair(const std::string& fname1, const std::string& fname2, bool flg) {
    std::optional<TextComparison> comparison = compare_text_files(fname1, fname2);
    if (!comparison) {
        cr_ws_aft2("-", fname1, fname2, flg, "比較失敗");
        return;
    }
    Sheet& ws = twb_.add_sheet(repchar("sh"), SheetMode::kStreamed);
    DetailSheetOutcome filled = cr_ws(ws, fname1, fname2, *comparison);
    if (!filled.note.empty()) dlog("w, " + fname1 + ", " + fname2 + ": " + filled.note);
    cr_ws_aft(ws, filled, fname1, fname2, flg);
}

}  // namespace vantrel
