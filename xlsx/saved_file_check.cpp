// The saved-file check: every zip entry inflated against its checksum, every
// XML part parsed as it streams out (expat), sheet rows counted.
#include "xlsx/saved_file_check.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vantrel {
namespace {

// Parses one XML part as it is read from the zip, counting its "row"
// elements. A streaming parse keeps the cost near that of inflating.
class PartParser {
  public:
    PartParser() : parser_(XML_ParserCreate(nullptr)) {
        XML_SetUserData(parser_, this);
        XML_SetStartElementHandler(parser_, [](void* self, const XML_Char* name, const XML_Char**) {
            if (std::strcmp(name, "row") == 0) ++static_cast<PartParser*>(self)->rows_;
        });
    }
    ~PartParser() { XML_ParserFree(parser_); }
    PartParser(const PartParser&) = delete;
    PartParser& operator=(const PartParser&) = delete;

    bool feed(const char* data, int size, bool last) {
        return parser_ != nullptr && XML_Parse(parser_, data, size, last) == XML_STATUS_OK;
    }
    uint64_t rows() const { return rows_; }

  private:
    XML_Parser parser_;
    uint64_t rows_ = 0;
};

// Reads the current zip entry whole; false on a bad checksum or, for an XML
// part, on anything that is not well-formed XML. `rows` gets the number of
// "row" elements.
bool check_entry(unzFile zip, bool is_xml, uint64_t* rows) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    PartParser parser;
    static thread_local char buffer[1 << 16];
    bool well_formed = true;
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (is_xml && well_formed) well_formed = parser.feed(buffer, n, false);
    }
    if (is_xml && well_formed) well_formed = parser.feed(buffer, 0, true);
    *rows = parser.rows();
    return unzCloseCurrentFile(zip) == UNZ_OK && n == 0 && well_formed;
}

}  // namespace

bool verify_workbook_file(const std::string& path, const std::vector<uint64_t>& sheet_rows) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    std::vector<bool> seen(sheet_rows.size(), false);
    bool have_workbook = false;
    while (ok) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            ok = false;
            break;
        }
        std::string entry = name;
        bool is_xml = entry.ends_with(".xml") || entry.ends_with(".rels");
        uint64_t rows = 0;
        if (!check_entry(zip, is_xml, &rows)) {
            ok = false;
            break;
        }
        // xl/worksheets/sheetN.xml is the Nth sheet added.
        constexpr std::string_view kSheet = "xl/worksheets/sheet";
        if (entry.starts_with(kSheet) && entry.ends_with(".xml")) {
            size_t number = std::strtoul(entry.c_str() + kSheet.size(), nullptr, 10);
            if (number < 1 || number > sheet_rows.size() || seen[number - 1] ||
                sheet_rows[number - 1] != rows) {
                ok = false;
                break;
            }
            seen[number - 1] = true;
        }
        if (entry == "xl/workbook.xml") have_workbook = true;
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok && have_workbook && std::find(seen.begin(), seen.end(), false) == seen.end();
}

}  // namespace vantrel
