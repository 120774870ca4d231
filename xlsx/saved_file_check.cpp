// The saved-file check: every zip entry inflated against its checksum, every
// XML part parsed as it streams out (expat), sheet rows counted; the entries
// shared out between two threads, and a large part inflated on a third
// while it is parsed.
#include "xlsx/saved_file_check.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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
bool check_entry_alone(unzFile zip, bool is_xml, uint64_t* rows) {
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

// An XML part this large is inflated on a thread of its own while this one
// parses it: the two take about as long, and one detail sheet may be most
// of a report's bytes.
constexpr uint64_t kInflatedApartSize = 16 << 20;

// As check_entry_alone(), for a large XML part: the inflating thread fills
// buffers from a small ring, this thread parses them in order.
bool check_entry_inflated_apart(unzFile zip, uint64_t* rows) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    constexpr int kBuffers = 4;
    std::vector<std::vector<char>> buffers(kBuffers, std::vector<char>(1 << 18));
    int filled[kBuffers] = {};
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> free_buffers = {0, 1, 2, 3};
    std::deque<int> full_buffers;
    bool ended = false, stop = false;
    int last = 0;  // the last read's outcome: 0 at the end, < 0 on a failure
    std::thread inflater([&] {
        for (;;) {
            int index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return !free_buffers.empty() || stop; });
                if (stop) break;
                index = free_buffers.front();
                free_buffers.pop_front();
            }
            int n = unzReadCurrentFile(zip, buffers[index].data(),
                                       static_cast<unsigned>(buffers[index].size()));
            std::lock_guard<std::mutex> lock(mutex);
            if (n <= 0) {
                last = n;
                ended = true;
                changed.notify_all();
                break;
            }
            filled[index] = n;
            full_buffers.push_back(index);
            changed.notify_all();
        }
    });
    PartParser parser;
    bool well_formed = true;
    for (;;) {
        int index;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return !full_buffers.empty() || ended; });
            if (full_buffers.empty()) break;
            index = full_buffers.front();
            full_buffers.pop_front();
        }
        well_formed = parser.feed(buffers[index].data(), filled[index], false);
        std::lock_guard<std::mutex> lock(mutex);
        if (!well_formed) {
            stop = true;
            changed.notify_all();
            break;
        }
        free_buffers.push_back(index);
        changed.notify_all();
    }
    inflater.join();
    if (well_formed) well_formed = parser.feed(nullptr, 0, true);
    *rows = parser.rows();
    bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    return closed && well_formed && ended && last == 0;
}

bool check_entry(unzFile zip, bool is_xml, uint64_t size, uint64_t* rows) {
    if (is_xml && size >= kInflatedApartSize) return check_entry_inflated_apart(zip, rows);
    return check_entry_alone(zip, is_xml, rows);
}

// One zip entry to check: where it starts in the zip, and what it is.
struct Entry {
    unz64_file_pos position;
    uint64_t size;
    std::string name;
    bool is_xml;
    uint64_t rows = 0;
    bool ok = false;
};

// Checks `entries` through a handle of its own on the zip at `path`.
void check_entries(const std::string& path, std::vector<Entry*> entries) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return;
    for (Entry* entry : entries) {
        entry->ok = unzGoToFilePos64(zip, &entry->position) == UNZ_OK &&
                    check_entry(zip, entry->is_xml, entry->size, &entry->rows);
        if (!entry->ok) break;
    }
    unzClose(zip);
}

// The zip's entries in its order; false when the directory cannot be read.
bool list_entries(const std::string& path, std::vector<Entry>* entries) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        char name[512];
        unz_file_info64 info;
        Entry entry;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzGetFilePos64(zip, &entry.position) != UNZ_OK) {
            ok = false;
            break;
        }
        entry.name = name;
        entry.size = info.uncompressed_size;
        entry.is_xml = entry.name.ends_with(".xml") || entry.name.ends_with(".rels");
        entries->push_back(std::move(entry));
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

}  // namespace

bool verify_workbook_file(const std::string& path, const std::vector<uint64_t>& sheet_rows) {
    std::vector<Entry> entries;
    if (!list_entries(path, &entries)) return false;
    // Two halves of about the same size, each checked through its own handle
    // on its own thread: inflating and parsing the parts is most of a save's
    // check, and independent from part to part.
    std::vector<Entry*> by_size;
    for (Entry& entry : entries) by_size.push_back(&entry);
    std::stable_sort(by_size.begin(), by_size.end(),
                     [](const Entry* a, const Entry* b) { return a->size > b->size; });
    std::vector<Entry*> halves[2];
    uint64_t weight[2] = {0, 0};
    for (Entry* entry : by_size) {
        const int lighter = weight[0] <= weight[1] ? 0 : 1;
        halves[lighter].push_back(entry);
        weight[lighter] += entry->size;
    }
    std::thread other(check_entries, path, halves[1]);
    check_entries(path, halves[0]);
    other.join();

    std::vector<bool> seen(sheet_rows.size(), false);
    bool have_workbook = false;
    for (const Entry& entry : entries) {
        if (!entry.ok) return false;
        // xl/worksheets/sheetN.xml is the Nth sheet added.
        constexpr std::string_view kSheet = "xl/worksheets/sheet";
        if (entry.name.starts_with(kSheet) && entry.name.ends_with(".xml")) {
            size_t number = std::strtoul(entry.name.c_str() + kSheet.size(), nullptr, 10);
            if (number < 1 || number > sheet_rows.size() || seen[number - 1] ||
                sheet_rows[number - 1] != entry.rows) {
                return false;
            }
            seen[number - 1] = true;
        }
        if (entry.name == "xl/workbook.xml") have_workbook = true;
    }
    return have_workbook && std::find(seen.begin(), seen.end(), false) == seen.end();
}

}  // namespace vantrel
