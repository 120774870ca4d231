// The record sheet written row by row, and read back by its labels and
// column names.
#include "report/record_sheet.h"

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"

namespace vantrel {
namespace {

void write_side(Sheet& ws, uint32_t row, uint16_t col, const RecordedSide& side) {
    ws.text(row, col, side.path);
    if (side.size) ws.number(row, col + 1, static_cast<double>(*side.size));
    if (side.modified_seconds) ws.text(row, col + 2, format_utc_iso8601(*side.modified_seconds));
    if (!side.sha256.empty()) ws.text(row, col + 3, side.sha256);
    if (!side.note.empty()) ws.text(row, col + 4, side.note);
}

// A side read back: its path, size, digest and note.
RecordedSide read_side(const SheetCells& cells, uint32_t row, uint16_t col) {
    RecordedSide side;
    side.path = cells.at(row, col);
    const std::string size(cells.at(row, col + 1));
    // A size that no file can have (negative, not a number, past 2^64) is none.
    const double bytes = size.empty() ? -1 : std::strtod(size.c_str(), nullptr);
    if (bytes >= 0 && bytes < 0x1p64) side.size = static_cast<uint64_t>(bytes);
    side.sha256 = cells.at(row, col + 3);
    side.note = cells.at(row, col + 4);
    return side;
}

}  // namespace

void write_record_sheet(Workbook& book, const RecordHeader& header,
                        const ComparedRecord& compared) {
    Sheet& ws = book.add_sheet(kRecordSheetTitle, SheetMode::kStreamed);
    const std::string_view values[] = {header.left_root, header.right_root, header.version,
                                       header.options, header.run_time};
    // Column B holds the roots above the left paths below them: wide enough
    // for the roots, within reason.
    size_t widest = 0;
    for (std::string_view value : values) widest = std::max(widest, value.size());
    const double path_width = std::clamp(static_cast<double>(widest) + 2, 50.0, 120.0);
    const std::pair<uint16_t, double> widths[] = {{1, 30}, {2, path_width}, {3, 12}, {4, 22},
                                                  {5, 66}, {6, 12},         {7, 50}, {8, 12},
                                                  {9, 22}, {10, 66},        {11, 12},
                                                  {12, 42}, {13, 42}};
    const bool objects = compared.has_commit_side();
    for (auto [column, width] : widths) {
        if (column <= std::size(kRecordColumns) || objects) ws.set_column_width(column, width);
    }
    // On paper, only what was compared and how: the labels and values above
    // the entries, whose digests are for --verify rather than for reading.
    PageLayout layout;
    layout.landscape = true;
    layout.pages_wide = 1;
    layout.last_printed_col = 2;
    layout.last_printed_row = static_cast<uint32_t>(std::size(kRecordLabels));
    layout.numbered_footer = true;
    ws.set_page_layout(layout);
    for (uint32_t i = 0; i < std::size(kRecordLabels); ++i) {
        ws.text(i + 1, 1, kRecordLabels[i]);
        ws.text(i + 1, 2, values[i]);
    }
    for (uint16_t i = 0; i < std::size(kRecordColumns); ++i)
        ws.text(kRecordHeaderRow, i + 1, kRecordColumns[i]);
    const uint16_t objects_col = std::size(kRecordColumns) + 1;
    if (objects) {
        for (uint16_t i = 0; i < std::size(kRecordObjectColumns); ++i)
            ws.text(kRecordHeaderRow, objects_col + i, kRecordObjectColumns[i]);
    }
    uint32_t row = kRecordHeaderRow + 1;
    for (size_t i = 0; i < compared.size(); ++i) {
        const RecordedEntry entry = compared.entry(i);
        ws.text(row, 1, entry.entry);
        write_side(ws, row, 2, entry.left);
        write_side(ws, row, 7, entry.right);
        if (!entry.left.object_id.empty()) ws.text(row, objects_col, entry.left.object_id);
        if (!entry.right.object_id.empty()) ws.text(row, objects_col + 1, entry.right.object_id);
        ++row;
    }
}

std::optional<ReportRecord> read_record_sheet(const SheetCells& cells) {
    for (uint16_t i = 0; i < std::size(kRecordColumns); ++i) {
        if (cells.at(kRecordHeaderRow, i + 1) != kRecordColumns[i]) return std::nullopt;
    }
    std::string values[std::size(kRecordLabels)];
    for (uint32_t i = 0; i < std::size(kRecordLabels); ++i) {
        if (cells.at(i + 1, 1) != kRecordLabels[i]) return std::nullopt;
        values[i] = cells.at(i + 1, 2);
    }
    ReportRecord record{{values[0], values[1], values[2], values[3], values[4]}, {}};
    // The rows that hold a cell are the entries: a row number, however
    // large, costs nothing unless the row is there.
    const uint16_t objects_col = std::size(kRecordColumns) + 1;
    const bool objects = cells.at(kRecordHeaderRow, objects_col) == kRecordObjectColumns[0] &&
                         cells.at(kRecordHeaderRow, objects_col + 1) == kRecordObjectColumns[1];
    for (uint32_t row : cells.rows()) {
        if (row <= kRecordHeaderRow) continue;
        RecordedEntry entry{std::string(cells.at(row, 1)), read_side(cells, row, 2),
                            read_side(cells, row, 7)};
        if (objects) {
            entry.left.object_id = cells.at(row, objects_col);
            entry.right.object_id = cells.at(row, objects_col + 1);
        }
        record.entries.push_back(std::move(entry));
    }
    return record;
}

}  // namespace vantrel
