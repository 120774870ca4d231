// An earlier report read back: its summary table and record tie each detail
// sheet to its entry, and each sheet's differing rows are kept by their texts.
#include "report/carried_review.h"

#include <utility>

#include "base/constants.h"
#include "platform/file_io.h"
#include "report/compared_record.h"
#include "report/detail_sheet.h"
#include "report/record_sheet.h"
#include "report/summary_rows.h"
#include "xlsx/sheet_cells.h"

namespace vantrel {
namespace {

// The two sides as one key. Neither a cell's text as read back nor a text
// made ready for a cell holds a NUL, so the NUL after the left side ends it.
std::string row_key(std::optional<std::string_view> left, std::optional<std::string_view> right) {
    std::string key;
    key.reserve((left ? left->size() : 0) + (right ? right->size() : 0) + 3);
    key += left ? '1' : '0';
    if (left) key += *left;
    key += '\0';
    key += right ? '1' : '0';
    if (right) key += *right;
    return key;
}

// The differing rows of detail sheet `cells`.
SheetReview review_of(const SheetCells& cells) {
    namespace col = detail_col;
    SheetReview review;
    for (uint32_t row = kFirstDetailRow; row <= cells.last_row(); ++row) {
        if (cells.at(row, col::D) != "x") continue;
        auto side = [&](uint16_t number_col) -> std::optional<std::string_view> {
            if (cells.at(row, number_col).empty()) return std::nullopt;
            return cells.at(row, number_col + 1);
        };
        ReviewerCells marks;
        const uint16_t columns[] = {col::B, col::C, col::E, col::F};
        for (size_t i = 0; i < marks.size(); ++i) {
            marks[i] = {cells.at(row, columns[i]), cells.is_number(row, columns[i])};
        }
        review.add(side(col::H), side(col::J), std::move(marks));
    }
    return review;
}

}  // namespace

void SheetReview::add(std::optional<std::string_view> left, std::optional<std::string_view> right,
                      ReviewerCells cells) {
    rows_[row_key(left, right)].push_back(std::move(cells));
}

std::optional<ReviewerCells> SheetReview::take(std::optional<std::string_view> left,
                                               std::optional<std::string_view> right) {
    auto found = rows_.find(row_key(left, right));
    if (found == rows_.end() || found->second.empty()) return std::nullopt;
    ReviewerCells cells = std::move(found->second.front());
    found->second.pop_front();
    return cells;
}

std::optional<CarriedReview> CarriedReview::read(const std::string& path, std::string* why) {
    // Only a regular file is opened: nothing waits on a FIFO put in its place.
    const PathKind kind = path_kind(path);
    if (kind != PathKind::kFile) {
        *why = kind == PathKind::kMissing ? "no such file" : "it is not a regular file";
        return std::nullopt;
    }
    SavedWorkbook book(path);
    if (!book.is_open()) {
        *why = "it is not a workbook that can be read";
        return std::nullopt;
    }
    const std::string title = std::string(toolname) + " の 比較・差分結果報告書";
    std::optional<SheetCells> summary = book.sheet(toolname);
    if (!summary || summary->at(1, 1) != title ||
        summary->at(kTableHeaderRow, summary_col::C) != "シート名") {
        *why = "it is not a report of " + std::string(toolname);
        return std::nullopt;
    }
    if (!book.has_sheet(kRecordSheetTitle)) {
        *why = "it has no record sheet \"" + std::string(kRecordSheetTitle) +
               "\" (reports of versions before the record have none)";
        return std::nullopt;
    }
    std::optional<SheetCells> record_cells = book.sheet(kRecordSheetTitle);
    std::optional<ReportRecord> record =
        record_cells ? read_record_sheet(*record_cells) : std::nullopt;
    if (!record) {
        *why = "it is damaged: its sheet \"" + std::string(kRecordSheetTitle) +
               "\" is no record of compared files";
        return std::nullopt;
    }

    // Each detail sheet names its left file in I1 as the summary row shows
    // it, which is the record's entry: that, not the order of rows or the
    // sheets' titles, which a reviewer may sort or rename, ties a sheet to
    // its entry. Two files are one entry, whatever I1 shows.
    std::map<std::string, const RecordedEntry*> by_shown;
    for (const RecordedEntry& entry : record->entries) by_shown.emplace(entry.entry, &entry);
    const bool two_files =
        record->entries.size() == 1 && record->entries[0].left.path == record->header.left_root;
    CarriedReview carried;
    carried.path_ = path;
    for (const std::string& sheet : book.sheet_titles()) {
        if (sheet == toolname || sheet == kRecordSheetTitle) continue;
        std::optional<SheetCells> cells = book.sheet(sheet);
        if (!cells) {
            *why = "it is damaged: its sheet \"" + sheet + "\" cannot be read";
            return std::nullopt;
        }
        // A sheet a reviewer added is no detail sheet.
        if (cells->at(1, detail_col::B) != check1 || cells->at(1, detail_col::C) != check2 ||
            cells->at(1, detail_col::D) != "差分有無") {
            continue;
        }
        std::optional<std::string> relative;
        if (two_files) {
            relative = "";
        } else if (auto found = by_shown.find(cells->at(1, detail_col::I));
                   found != by_shown.end()) {
            relative = relative_entry_path(found->second->left.path, record->header.left_root);
        }
        if (relative) carried.sheets_.insert_or_assign(*relative, review_of(*cells));
    }
    return carried;
}

SheetReview* CarriedReview::find(const std::string& relative) {
    auto found = sheets_.find(relative);
    return found == sheets_.end() ? nullptr : &found->second;
}

}  // namespace vantrel
