// Reading one sheet's cells from a saved workbook: the zip opened with
// minizip, each XML part parsed with expat as it is inflated. The sheet is
// found by its title in xl/workbook.xml and its part through the workbook's
// relationships; texts come from xl/sharedStrings.xml (plain and rich
// strings, phonetic runs left out) or from the cell itself.
#include "xlsx/sheet_cells.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <cstring>
#include <functional>
#include <vector>

namespace vantrel {
namespace {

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

// The element handlers of one part.
struct PartHandlers {
    std::function<void(std::string_view name, const XML_Char** attributes)> start;
    std::function<void(std::string_view name)> end;
    std::function<void(std::string_view text)> text;
};

// Inflates part `name` of `zip` through expat into `handlers`; false when it
// is missing, damaged or not well-formed.
bool parse_part(unzFile zip, const char* name, PartHandlers& handlers) {
    if (unzLocateFile(zip, name, 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) {
        unzCloseCurrentFile(zip);
        return false;
    }
    XML_SetUserData(parser, &handlers);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* element, const XML_Char** attributes) {
            auto* h = static_cast<PartHandlers*>(data);
            if (h->start) h->start(local_name(element), attributes);
        },
        [](void* data, const XML_Char* element) {
            auto* h = static_cast<PartHandlers*>(data);
            if (h->end) h->end(local_name(element));
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int size) {
        auto* h = static_cast<PartHandlers*>(data);
        if (h->text) h->text(std::string_view(text, static_cast<size_t>(size)));
    });
    static thread_local char buffer[1 << 16];
    bool ok = true;
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (ok) ok = XML_Parse(parser, buffer, n, false) == XML_STATUS_OK;
    }
    if (ok) ok = n == 0 && XML_Parse(parser, buffer, 0, true) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return unzCloseCurrentFile(zip) == UNZ_OK && ok;
}

// The part that relationship `id` of xl/workbook.xml leads to, as a zip name.
std::string part_of(unzFile zip, const std::string& id, bool* ok) {
    std::string target;
    PartHandlers rels;
    rels.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "Relationship") return;
        const XML_Char* rid = attribute(attributes, "Id");
        const XML_Char* to = attribute(attributes, "Target");
        if (rid != nullptr && to != nullptr && id == rid) target = to;
    };
    *ok = parse_part(zip, "xl/_rels/workbook.xml.rels", rels) && !target.empty();
    // Targets are relative to xl/, or absolute within the package.
    if (target.starts_with('/')) return target.substr(1);
    return "xl/" + target;
}

// Column and row of a cell reference such as "AB12"; false when it is none.
bool parse_reference(std::string_view reference, uint32_t* row, uint16_t* col) {
    uint32_t c = 0, r = 0;
    size_t i = 0;
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
        c = c * 26 + static_cast<uint32_t>(reference[i] - 'A' + 1);
        if (c > 16384) return false;
        ++i;
    }
    if (i == 0 || i == reference.size()) return false;
    for (; i < reference.size(); ++i) {
        if (reference[i] < '0' || reference[i] > '9') return false;
        r = r * 10 + static_cast<uint32_t>(reference[i] - '0');
        if (r > 1048576) return false;
    }
    if (r == 0) return false;
    *row = r;
    *col = static_cast<uint16_t>(c);
    return true;
}

// The texts of xl/sharedStrings.xml in order: each item's text, or its
// runs' texts joined, phonetic runs (rPh) left out. A workbook without the
// part has none.
bool read_shared_strings(unzFile zip, std::vector<std::string>* strings) {
    if (unzLocateFile(zip, "xl/sharedStrings.xml", 1) != UNZ_OK) return true;
    int phonetic = 0;
    bool in_text = false;
    PartHandlers handlers;
    handlers.start = [&](std::string_view name, const XML_Char**) {
        if (name == "si") strings->emplace_back();
        if (name == "rPh") ++phonetic;
        if (name == "t") in_text = phonetic == 0 && !strings->empty();
    };
    handlers.end = [&](std::string_view name) {
        if (name == "rPh") --phonetic;
        if (name == "t") in_text = false;
    };
    handlers.text = [&](std::string_view text) {
        if (in_text) strings->back() += text;
    };
    return parse_part(zip, "xl/sharedStrings.xml", handlers);
}

}  // namespace

const std::string& SheetCells::at(uint32_t row, uint16_t col) const {
    static const std::string kEmpty;
    auto found = cells_.find({row, col});
    return found == cells_.end() ? kEmpty : found->second.text;
}

bool SheetCells::is_number(uint32_t row, uint16_t col) const {
    auto found = cells_.find({row, col});
    return found != cells_.end() && found->second.number;
}

void SheetCells::set(uint32_t row, uint16_t col, std::string text, bool number) {
    if (row > last_row_) last_row_ = row;
    cells_[{row, col}] = Cell{std::move(text), number};
}

SavedWorkbook::SavedWorkbook(const std::string& path) : zip_(unzOpen64(path.c_str())) {
    if (zip_ == nullptr) return;
    unzFile zip = static_cast<unzFile>(zip_);
    PartHandlers book;
    book.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name != "sheet") return;
        const XML_Char* title = attribute(attributes, "name");
        const XML_Char* id = attribute(attributes, "id");
        if (title != nullptr && id != nullptr) sheets_.emplace_back(title, id);
    };
    open_ = parse_part(zip, "xl/workbook.xml", book) && read_shared_strings(zip, &shared_);
}

SavedWorkbook::~SavedWorkbook() {
    if (zip_ != nullptr) unzClose(static_cast<unzFile>(zip_));
}

bool SavedWorkbook::has_sheet(std::string_view title) const {
    for (const auto& [name, id] : sheets_) {
        if (name == title) return true;
    }
    return false;
}

std::vector<std::string> SavedWorkbook::sheet_titles() const {
    std::vector<std::string> titles;
    for (const auto& [name, id] : sheets_) titles.push_back(name);
    return titles;
}

std::optional<SheetCells> SavedWorkbook::sheet(std::string_view title) {
    if (!open_) return std::nullopt;
    const std::string* sheet_id = nullptr;
    for (const auto& [name, id] : sheets_) {
        if (name == title) {
            sheet_id = &id;
            break;
        }
    }
    if (sheet_id == nullptr) return std::nullopt;
    unzFile zip = static_cast<unzFile>(zip_);
    bool ok = false;
    const std::string part = part_of(zip, *sheet_id, &ok);
    if (!ok) return std::nullopt;
    const std::vector<std::string>& shared = shared_;

    SheetCells cells;
    uint32_t row = 0, next_row = 1;
    uint16_t col = 0, next_col = 1;
    std::string type, value;
    bool in_cell = false, in_value = false, in_inline_text = false;
    int phonetic = 0;
    PartHandlers sheet;
    sheet.start = [&](std::string_view name, const XML_Char** attributes) {
        if (name == "row") {
            const XML_Char* r = attribute(attributes, "r");
            row = r != nullptr ? static_cast<uint32_t>(std::strtoul(r, nullptr, 10)) : next_row;
            next_row = row + 1;
            next_col = 1;
        } else if (name == "c") {
            const XML_Char* r = attribute(attributes, "r");
            uint32_t cell_row = row;
            col = next_col;
            if (r != nullptr && !parse_reference(r, &cell_row, &col)) col = next_col;
            row = cell_row;
            next_col = static_cast<uint16_t>(col + 1);
            const XML_Char* t = attribute(attributes, "t");
            type = t != nullptr ? t : "n";
            value.clear();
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
            const size_t index = std::strtoul(value.c_str(), nullptr, 10);
            if (value.empty() || index >= shared.size()) return;
            cells.set(row, col, shared[index]);
        } else if (!value.empty()) {
            cells.set(row, col, value, type == "n");
        }
    };
    sheet.text = [&](std::string_view text) {
        if (in_value || in_inline_text) value += text;
    };
    if (!parse_part(zip, part.c_str(), sheet)) return std::nullopt;
    return cells;
}

SheetReadResult read_sheet_cells(const std::string& path, std::string_view title) {
    SheetReadResult result;
    SavedWorkbook book(path);
    if (!book.is_open()) return result;
    if (!book.has_sheet(title)) {
        result.failure = SheetReadFailure::kNoSuchSheet;
        return result;
    }
    result.cells = book.sheet(title);
    return result;
}

}  // namespace vantrel
