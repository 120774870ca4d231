// An earlier report read back: its summary table and record tie each detail
// sheet to its entry, and each sheet's differing rows are kept by their texts.
#include "report/carried_review.h"

#include <span>
#include <utility>

#include "base/constants.h"
#include "platform/file_io.h"
#include "report/compared_record.h"
#include "report/detail_sheet.h"
#include "report/record_sheet.h"
#include "report/report_layout.h"
#include "xlsx/sheet_cells.h"

namespace vantrel {
namespace {

// The key of a recorded entry: its path relative to the compared roots,
// the left side's, or the right side's where the two differ (a renamed
// file is known by its new name).
std::optional<std::string> entry_key(const RecordedEntry& entry, const RecordHeader& header) {
    std::optional<std::string> left = recorded_entry_path(entry.left.path, header.left_root);
    if (entry.left.note == kRecordAbsent || entry.right.note == kRecordAbsent) return left;
    std::optional<std::string> right = recorded_entry_path(entry.right.path, header.right_root);
    return right && right != left ? right : left;
}

// The entry a detail sheet is of, as the summary row shows it: its left
// file, or its right one when it has no left side.
std::string_view shown_entry(const SheetCells& cells) {
    const std::string_view left = cells.at(1, detail_col::I);
    return left == kAbsentSide ? cells.at(1, detail_col::K) : left;
}

// The two sides as one key: the left side's length ends it, since a text
// read back may hold any character ("_x0000_" is a NUL).
std::string row_key(std::optional<std::string_view> left, std::optional<std::string_view> right) {
    std::string key;
    key.reserve((left ? left->size() : 0) + (right ? right->size() : 0) + 24);
    if (left) key.append(std::to_string(left->size())).append(":").append(*left);
    key += right ? '+' : '-';
    if (right) key += *right;
    return key;
}

// The differing rows of detail sheet `cells`.
SheetReview review_of(const SheetCells& cells) {
    namespace col = detail_col;
    SheetReview review;
    for (uint32_t row : cells.rows()) {
        if (row < kFirstDetailRow || cells.at(row, col::D) != kDifferenceMark) continue;
        auto side = [&](uint16_t number_col) -> std::optional<std::string_view> {
            if (cells.at(row, number_col).empty()) return std::nullopt;
            return cells.at(row, number_col + 1);
        };
        ReviewerCells marks;
        const uint16_t columns[] = {col::B, col::C, col::E, col::F};
        for (size_t i = 0; i < marks.size(); ++i) {
            marks[i] = {std::string(cells.at(row, columns[i])), cells.is_number(row, columns[i])};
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
    auto damaged = [&](const std::string& otherwise) {
        *why = book.damage().empty() ? otherwise : "it is damaged: " + book.damage();
        return std::nullopt;
    };
    if (!book.is_open()) return damaged("it is not a workbook that can be read");
    // The summary sheet's title and the table's first header cell.
    constexpr auto kSheetNameHeader = kTableHeader[0];
    std::optional<SheetCells> summary = book.sheet(toolname);
    if (!summary && !book.damage().empty()) return damaged("");
    if (!summary || summary->at(1, 1) != report_title() ||
        summary->at(kTableHeaderRow, kSheetNameHeader.first) != kSheetNameHeader.second) {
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
        return damaged("it is damaged: its sheet \"" + std::string(kRecordSheetTitle) +
                       "\" is no record of compared files");
    }

    // Each detail sheet names its left file in I1 (a file on the right only
    // in K1) as the summary row shows it, which is the record's entry: that, not the order of rows or the
    // sheets' titles, which a reviewer may sort or rename, ties a sheet to
    // its entry. Two files are one entry, whatever I1 shows.
    std::map<std::string, const RecordedEntry*, std::less<>> by_shown;
    for (const RecordedEntry& entry : record->entries) by_shown.emplace(entry.entry, &entry);
    const bool two_files =
        record->entries.size() == 1 && record->entries[0].left.path == record->header.left_root;
    CarriedReview carried;
    carried.path_ = path;
    for (const std::string& sheet : book.sheet_titles()) {
        if (sheet == toolname || sheet == kRecordSheetTitle) continue;
        std::optional<SheetCells> cells = book.sheet(sheet);
        if (!cells) return damaged("it is damaged: its sheet \"" + sheet + "\" cannot be read");
        // A sheet a reviewer added is no detail sheet: the reviewers' and
        // the mark's columns name themselves in row 1.
        bool detail = true;
        for (const auto& [column, text] : std::span(kDetailHeader).first(3)) {
            detail = detail && cells->at(1, column) == text;
        }
        if (!detail) continue;
        std::optional<std::string> relative;
        if (two_files) {
            relative = "";
        } else if (auto found = by_shown.find(shown_entry(*cells)); found != by_shown.end()) {
            relative = entry_key(*found->second, record->header);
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
