// Reading one sheet's cells from a saved workbook: the zip opened with
// minizip, its directory checked, each XML part parsed with expat as it is
// inflated. The sheet is found by its title in xl/workbook.xml and its part
// through the workbook's relationships; texts come from xl/sharedStrings.xml
// (plain and rich strings, phonetic runs left out) or from the cell itself,
// their "_xHHHH_" escapes undone.
#include "xlsx/sheet_cells.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "xlsx/cell_limits.h"
#include "xlsx/cell_text.h"

namespace vantrel {
namespace {

// The bounds of what is read from a workbook that anyone may have made.
// A part inflates to at most this much (a detail sheet of a million rows
// takes about 600 MB).
constexpr uint64_t kMaxPartBytes = uint64_t{2} << 30;
// Expat keeps the whole of an unfinished token (a tag, a comment): at most
// this much is fed past the last event.
constexpr XML_Index kMaxTokenBytes = 1 << 20;
// A cell's stored text before its escapes are undone: at most seven bytes
// ("_xHHHH_") per character.
constexpr size_t kMaxStoredCellBytes = 7 * kMaxCellUnits;
// The smallest cell that shows a shared string: <c t="s"><v>0</v></c>.
constexpr uint64_t kSharedCellBytes = 21;

const std::string kLimitsText = "1,048,576 rows and 16,384 columns";

// An element's name without its namespace prefix ("x:c" is "c").
std::string_view local_name(const XML_Char* name) {
    std::string_view n(name);
    size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

const XML_Char* attribute(const XML_Char** attributes, std::string_view name) {
    for (size_t i = 0; attributes[i] != nullptr; i += 2) {
        if (local_name(attributes[i]) == name) return attributes[i + 1];
    }
    return nullptr;
}

// A decimal number of digits only, at most `max`; nothing otherwise.
std::optional<uint64_t> parse_decimal(std::string_view text, uint64_t max) {
    if (text.empty()) return std::nullopt;
    uint64_t n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(ch - '0');
        if (n > max) return std::nullopt;
    }
    return n;
}

// The element handlers of one part. A handler that finds the part damaged
// says why in `damage`, which stops the parse.
struct PartHandlers {
    std::function<void(std::string_view name, const XML_Char** attributes)> start;
    std::function<void(std::string_view name)> end;
    std::function<void(std::string_view text)> text;
    std::string damage;
};

enum class PartRead { kOk, kMissing, kNotWellFormed, kDamaged };

// What the expat callbacks need: the handlers, and where the last event was.
struct ParseState {
    PartHandlers* handlers;
    XML_Parser parser;
    XML_Index last_event = 0;

    void after_event() {
        last_event = XML_GetCurrentByteIndex(parser);
        if (!handlers->damage.empty()) XML_StopParser(parser, XML_FALSE);
    }
};

// Inflates part `name` of `zip` through expat into `handlers`. Damaged
// (the reason in handlers.damage) when it is larger than the bounds allow
// or a handler says so.
PartRead parse_part(unzFile zip, const std::string& name, PartHandlers& handlers) {
    unz_file_info64 info;
    if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return PartRead::kMissing;
    }
    // minizip inflates no more than the size that the zip records.
    if (info.uncompressed_size > kMaxPartBytes) {
        handlers.damage = "its part " + name + " is larger than 2 GiB";
        return PartRead::kDamaged;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) return PartRead::kMissing;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        unzCloseCurrentFile(zip);
        return PartRead::kNotWellFormed;
    }
    ParseState state{&handlers, parser};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* element, const XML_Char** attributes) {
            auto* s = static_cast<ParseState*>(data);
            if (s->handlers->start) s->handlers->start(local_name(element), attributes);
            s->after_event();
        },
        [](void* data, const XML_Char* element) {
            auto* s = static_cast<ParseState*>(data);
            if (s->handlers->end) s->handlers->end(local_name(element));
            s->after_event();
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int size) {
        auto* s = static_cast<ParseState*>(data);
        if (s->handlers->text) s->handlers->text(std::string_view(text, static_cast<size_t>(size)));
        s->after_event();
    });
    static thread_local char buffer[1 << 16];
    bool well_formed = true;
    XML_Index fed = 0;
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        fed += n;
        if (XML_Parse(parser, buffer, n, false) != XML_STATUS_OK) {
            well_formed = false;
            break;
        }
        if (fed - state.last_event > kMaxTokenBytes) {
            handlers.damage = "its part " + name + " holds an XML token larger than 1 MiB";
            break;
        }
    }
    if (handlers.damage.empty() && well_formed) {
        well_formed = n == 0 && XML_Parse(parser, buffer, 0, true) == XML_STATUS_OK;
    }
    XML_ParserFree(parser);
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    if (!handlers.damage.empty()) return PartRead::kDamaged;
    return closed && well_formed ? PartRead::kOk : PartRead::kNotWellFormed;
}

// Column and row of a cell reference such as "AB12"; false when it is none
// or lies beyond a sheet's limits.
bool parse_reference(std::string_view reference, uint32_t* row, uint16_t* col) {
    uint32_t c = 0;
    size_t i = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
        c = c * 26 + static_cast<uint32_t>(reference[i] - 'A' + 1);
        if (c > kMaxCols) return false;
        ++i;
    }
    if (i == 0) return false;
    std::optional<uint64_t> r = parse_decimal(reference.substr(i), kMaxRows);
    if (!r || *r == 0) return false;
    *row = static_cast<uint32_t>(*r);
    *col = static_cast<uint16_t>(c);
    return true;
}

// A cell's stored text with its escapes undone; false when it holds more
// than a cell can.
bool cell_text(const std::string& stored, std::string* text) {
    *text = decode_cell_text(stored);
    return utf16_length(*text) <= kMaxCellUnits;
}

std::string too_long(const std::string& part) {
    return "a cell of its part " + part + " holds more than 32,767 characters";
}

}  // namespace

void TextList::add(std::string_view text) {
    bytes_ += text;
    ends_.push_back(bytes_.size());
}

std::string_view TextList::operator[](size_t index) const {
    const uint64_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

const SheetCells::Cell* SheetCells::find(uint32_t row, uint16_t col) const {
    auto found = std::lower_bound(cells_.begin(), cells_.end(), std::pair{row, col},
                                  [](const Cell& cell, std::pair<uint32_t, uint16_t> place) {
                                      return std::pair{cell.row, cell.col} < place;
                                  });
    return found != cells_.end() && found->row == row && found->col == col ? &*found : nullptr;
}

std::string_view SheetCells::at(uint32_t row, uint16_t col) const {
    const Cell* cell = find(row, col);
    if (cell == nullptr) return {};
    return cell->kind == Kind::kShared ? (*shared_)[cell->index] : texts_[cell->index];
}

bool SheetCells::is_number(uint32_t row, uint16_t col) const {
    const Cell* cell = find(row, col);
    return cell != nullptr && cell->kind == Kind::kNumber;
}

std::vector<uint32_t> SheetCells::rows() const {
    std::vector<uint32_t> rows;
    for (const Cell& cell : cells_) {
        if (rows.empty() || rows.back() != cell.row) rows.push_back(cell.row);
    }
    return rows;
}

uint32_t SheetCells::last_row() const { return cells_.empty() ? 0 : cells_.back().row; }

void SheetCells::settle() {
    auto before = [](const Cell& a, const Cell& b) {
        return std::pair{a.row, a.col} < std::pair{b.row, b.col};
    };
    if (!std::is_sorted(cells_.begin(), cells_.end(), before)) {
        std::stable_sort(cells_.begin(), cells_.end(), before);
    }
    // Of two cells at one place, the later one written stands.
    auto kept = cells_.begin();
    for (auto cell = cells_.begin(); cell != cells_.end(); ++cell) {
        if (kept != cells_.begin() && (kept - 1)->row == cell->row &&
            (kept - 1)->col == cell->col) {
            *(kept - 1) = *cell;
        } else {
            *kept++ = *cell;
        }
    }
    cells_.erase(kept, cells_.end());
    cells_.shrink_to_fit();
}

SavedWorkbook::SavedWorkbook(const std::string& path)
    : zip_(unzOpen64(path.c_str())), shared_(std::make_shared<TextList>()) {
    if (zip_ == nullptr) return;
    open_ = read_directory() && find_sheet_parts() && read_shared_strings();
}

SavedWorkbook::~SavedWorkbook() {
    if (zip_ != nullptr) unzClose(static_cast<unzFile>(zip_));
}

// Every entry's name and recorded size; damaged when two share a name or
// their data share bytes of the file (so that no data inflates twice).
bool SavedWorkbook::read_directory() {
    unzFile zip = static_cast<unzFile>(zip_);
    std::vector<std::pair<uint64_t, uint64_t>> spans;  // where each entry's data lies
    for (int at = unzGoToFirstFile(zip); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        if (at != UNZ_OK ||
            unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        std::string name(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()),
                                    nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        name.resize(info.size_filename);
        entries_.emplace_back(std::move(name), info.uncompressed_size);
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            const uint64_t data = unzGetCurrentFileZStreamPos64(zip);
            spans.emplace_back(data, data + info.compressed_size);
            unzCloseCurrentFile(zip);
        }
    }
    std::sort(entries_.begin(), entries_.end());
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].first == entries_[i - 1].first) {
            damage_ = "it holds two entries named " + entries_[i].first;
            return false;
        }
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) {
            damage_ = "its entries overlap";
            return false;
        }
    }
    return true;
}

// The sheets' titles and parts, from xl/workbook.xml and its relationships.
bool SavedWorkbook::find_sheet_parts() {
    unzFile zip = static_cast<unzFile>(zip_);
    std::vector<std::pair<std::string, std::string>> ids;  // title, relationship id
    PartHandlers book;
    book.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "sheet") return;
        const XML_Char* title = attribute(attributes, "name");
        const XML_Char* id = attribute(attributes, "id");
        if (title != nullptr && id != nullptr) ids.emplace_back(title, id);
    };
    PartRead read = parse_part(zip, "xl/workbook.xml", book);
    if (read != PartRead::kOk) {
        damage_ = book.damage;
        return false;
    }
    std::vector<std::pair<std::string, std::string>> targets;  // relationship id, part
    PartHandlers rels;
    rels.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "Relationship") return;
        const XML_Char* id = attribute(attributes, "Id");
        const XML_Char* to = attribute(attributes, "Target");
        if (id == nullptr || to == nullptr) return;
        // Targets are relative to xl/, or absolute within the package.
        std::string_view target(to);
        targets.emplace_back(id, target.starts_with('/') ? std::string(target.substr(1))
                                                         : "xl/" + std::string(target));
    };
    read = parse_part(zip, "xl/_rels/workbook.xml.rels", rels);
    if (read == PartRead::kDamaged || read == PartRead::kNotWellFormed) {
        damage_ = rels.damage;
        return false;
    }
    std::sort(targets.begin(), targets.end());
    std::vector<std::string> parts;
    for (auto& [title, id] : ids) {
        SheetPart sheet{std::move(title), "", 0};
        auto target =
            std::lower_bound(targets.begin(), targets.end(), std::pair{id, std::string()});
        if (target != targets.end() && target->first == id) {
            auto entry = std::lower_bound(entries_.begin(), entries_.end(),
                                          std::pair{target->second, uint64_t{0}});
            if (entry != entries_.end() && entry->first == target->second) {
                sheet.part = entry->first;
                sheet.size = entry->second;
                parts.push_back(sheet.part);
            }
        }
        sheets_.push_back(std::move(sheet));
    }
    std::sort(parts.begin(), parts.end());
    if (auto twice = std::adjacent_find(parts.begin(), parts.end()); twice != parts.end()) {
        damage_ = "two of its sheets are the one part " + *twice;
        return false;
    }
    return true;
}

// The texts of xl/sharedStrings.xml in order: each item's text, or its
// runs' texts joined, phonetic runs (rPh) left out. A workbook without the
// part has none; one with more than its sheets have room for cells that
// show them is damaged.
bool SavedWorkbook::read_shared_strings() {
    uint64_t sheet_bytes = 0;
    for (const SheetPart& sheet : sheets_) sheet_bytes += sheet.size;
    const uint64_t most = sheet_bytes / kSharedCellBytes;
    const std::string part = "xl/sharedStrings.xml";
    int phonetic = 0;
    bool in_item = false, in_text = false;
    std::string stored, text;
    PartHandlers handlers;
    handlers.start = [&](std::string_view name, const XML_Char**) {
        if (name == "si") {
            if (shared_->size() >= most) {
                handlers.damage =
                    "its shared strings outnumber the cells that its sheets have room for";
                return;
            }
            in_item = true;
            stored.clear();
        }
        if (name == "rPh") ++phonetic;
        if (name == "t") in_text = in_item && phonetic == 0;
    };
    handlers.end = [&](std::string_view name) {
        if (name == "rPh") --phonetic;
        if (name == "t") in_text = false;
        if (name == "si" && in_item) {
            in_item = false;
            if (!cell_text(stored, &text)) {
                handlers.damage = too_long(part);
                return;
            }
            shared_->add(text);
        }
    };
    handlers.text = [&](std::string_view piece) {
        if (!in_text) return;
        stored += piece;
        if (stored.size() > kMaxStoredCellBytes) handlers.damage = too_long(part);
    };
    const PartRead read = parse_part(static_cast<unzFile>(zip_), part, handlers);
    damage_ = handlers.damage;
    return read == PartRead::kOk || read == PartRead::kMissing;
}

bool SavedWorkbook::has_sheet(std::string_view title) const {
    for (const SheetPart& sheet : sheets_) {
        if (sheet.title == title) return true;
    }
    return false;
}

std::vector<std::string> SavedWorkbook::sheet_titles() const {
    std::vector<std::string> titles;
    for (const SheetPart& sheet : sheets_) titles.push_back(sheet.title);
    return titles;
}

std::optional<SheetCells> SavedWorkbook::sheet(std::string_view title) {
    if (!open_) return std::nullopt;
    damage_.clear();
    const SheetPart* found = nullptr;
    for (const SheetPart& sheet : sheets_) {
        if (sheet.title == title) {
            found = &sheet;
            break;
        }
    }
    if (found == nullptr || found->part.empty()) return std::nullopt;
    const std::string& part = found->part;

    SheetCells cells;
    cells.shared_ = shared_;
    uint32_t row = 0, next_row = 1;
    uint16_t col = 0;
    uint32_t next_col = 1;
    std::string type, stored, text;
    bool in_cell = false, in_value = false, in_inline_text = false;
    int phonetic = 0;
    PartHandlers sheet;
    auto outside = [&] {
        sheet.damage = "its part " + part + " places a cell outside a sheet's " + kLimitsText;
    };
    sheet.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "row") {
            const XML_Char* r = attribute(attributes, "r");
            std::optional<uint64_t> number =
                r != nullptr ? parse_decimal(r, kMaxRows) : std::optional<uint64_t>(next_row);
            if (!number || *number == 0 || *number > kMaxRows) return outside();
            row = static_cast<uint32_t>(*number);
            next_row = row + 1;
            next_col = 1;
        } else if (name == "c") {
            const XML_Char* r = attribute(attributes, "r");
            if (r != nullptr) {
                if (!parse_reference(r, &row, &col)) return outside();
            } else {
                if (row == 0 || next_col > kMaxCols) return outside();
                col = static_cast<uint16_t>(next_col);
            }
            next_col = col + 1u;
            const XML_Char* t = attribute(attributes, "t");
            type = t != nullptr ? t : "n";
            stored.clear();
            in_cell = true;
        } else if (in_cell && name == "v") {
            in_value = true;
        } else if (in_cell && name == "rPh") {
            ++phonetic;
        } else if (in_cell && name == "t") {
            in_inline_text = phonetic == 0;
        }
    };
    sheet.end = [&](std::string_view name) {
        if (name == "v") in_value = false;
        if (name == "t") in_inline_text = false;
        if (name == "rPh") --phonetic;
        if (name != "c" || !in_cell) return;
        in_cell = false;
        if (type == "s") {
            // A cell that names no shared string is empty.
            std::optional<uint64_t> index = parse_decimal(stored, UINT32_MAX);
            if (!index || *index >= shared_->size()) return;
            cells.cells_.push_back(
                {row, col, SheetCells::Kind::kShared, static_cast<uint32_t>(*index)});
        } else if (type == "n") {
            if (stored.empty()) return;
            cells.cells_.push_back(
                {row, col, SheetCells::Kind::kNumber, static_cast<uint32_t>(cells.texts_.size())});
            cells.texts_.add(stored);
        } else {
            if (!cell_text(stored, &text)) {
                sheet.damage = too_long(part);
                return;
            }
            if (text.empty()) return;
            cells.cells_.push_back(
                {row, col, SheetCells::Kind::kText, static_cast<uint32_t>(cells.texts_.size())});
            cells.texts_.add(text);
        }
    };
    sheet.text = [&](std::string_view piece) {
        if (!in_value && !in_inline_text) return;
        stored += piece;
        if (stored.size() > kMaxStoredCellBytes) sheet.damage = too_long(part);
    };
    const PartRead read = parse_part(static_cast<unzFile>(zip_), part, sheet);
    damage_ = sheet.damage;
    if (read != PartRead::kOk) return std::nullopt;
    cells.settle();
    return cells;
}

SheetReadResult read_sheet_cells(const std::string& path, std::string_view title) {
    SheetReadResult result;
    SavedWorkbook book(path);
    if (book.is_open() && !book.has_sheet(title)) {
        result.failure = SheetReadFailure::kNoSuchSheet;
        return result;
    }
    if (book.is_open()) result.cells = book.sheet(title);
    if (!book.damage().empty()) {
        result.failure = SheetReadFailure::kDamaged;
        result.damage = book.damage();
    }
    return result;
}

}  // namespace vantrel
