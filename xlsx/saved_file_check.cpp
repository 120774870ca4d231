// The saved-file check: every zip entry inflated against its checksum, every
// XML part checked as it streams out (the plain check, else expat), sheet
// rows counted; the entries shared out between two threads, and a large
// sheet part checked in pieces on two threads while a third inflates it.
#include "xlsx/saved_file_check.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bounded_queue.h"
#include "base/worker.h"
#include "xlsx/plain_xml_check.h"

namespace vantrel {
namespace {

// Parses one XML part with expat as it is read from the zip, counting its
// "row" elements.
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

    // In slices, so that expat's buffer, which each slice is copied into,
    // stays small and is used again.
    bool feed(std::string_view text, bool last) {
        constexpr size_t kSlice = 1 << 16;
        const char* data = text.data();
        size_t size = text.size();
        do {
            const size_t slice = std::min(size, kSlice);
            if (parser_ == nullptr || XML_Parse(parser_, data, static_cast<int>(slice),
                                                last && slice == size) != XML_STATUS_OK) {
                return false;
            }
            data += slice;
            size -= slice;
        } while (size > 0);
        return true;
    }
    uint64_t rows() const { return rows_; }

  private:
    XML_Parser parser_;
    uint64_t rows_ = 0;
};

// Reads the current zip entry whole, handing its bytes to `feed` (when
// there is one) as they come; false on a bad checksum or once `feed` said
// false.
using Feed = std::function<bool(std::string_view, bool last)>;
bool read_entry(unzFile zip, const Feed& feed) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    static thread_local char buffer[1 << 16];
    bool fed = true;
    int n = 0;
    while (fed && (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (feed) fed = feed(std::string_view(buffer, static_cast<size_t>(n)), false);
    }
    if (fed && feed) fed = feed({}, true);
    return unzCloseCurrentFile(zip) == UNZ_OK && fed && n == 0;
}

// Reads the current zip entry whole; false on a bad checksum or, for an XML
// part, on anything that is not well-formed XML. `rows` gets the number of
// "row" elements. The plain check reads our own parts; what it cannot vouch
// for is read again, by expat.
bool check_entry_alone(unzFile zip, bool is_xml, uint64_t* rows) {
    *rows = 0;
    if (!is_xml) return read_entry(zip, nullptr);
    PlainXmlCheck plain;
    const bool read =
        read_entry(zip, [&](std::string_view text, bool last) { return plain.feed(text, last); });
    if (!plain.unsure()) {
        *rows = plain.rows();
        return read;
    }
    PartParser parser;
    const bool well_formed =
        read_entry(zip, [&](std::string_view text, bool last) { return parser.feed(text, last); });
    *rows = parser.rows();
    return well_formed;
}

// A sheet part this large is parsed in pieces on two threads while a third
// inflates it: expat reads some 100 MB a second, and one detail sheet may be
// most of a report's bytes.
constexpr uint64_t kLargeSheetSize = 16 << 20;

// The pieces: cut where a row starts, at the first one after this many bytes.
constexpr size_t kPieceSize = 1 << 19;
constexpr std::string_view kRowStart = "<row ";
// A piece after the first is parsed within the two elements that enclose
// the rows, and a piece before the last is closed by them. The first
// piece's end asserts that its rows stand in elements of these names, and
// each piece is then well-formed exactly where the part's text in its
// place is: all pieces well-formed is the whole part well-formed.
constexpr std::string_view kOpenRows = "<worksheet><sheetData>";
constexpr std::string_view kCloseRows = "</sheetData></worksheet>";

struct Piece {
    std::string text;
    bool first = false, last = false;
};

// Parses a piece in its place: by the plain check, and by expat where that
// is unsure.
template <typename Parser>
bool parse_piece_by(const Piece& piece, Parser* parser, uint64_t* rows) {
    auto feed = [&](std::string_view text, bool last) { return parser->feed(text, last); };
    bool ok = (piece.first || feed(kOpenRows, false)) && feed(piece.text, piece.last) &&
              (piece.last || feed(kCloseRows, true));
    *rows = parser->rows();
    return ok;
}

bool parse_piece(const Piece& piece, uint64_t* rows) {
    PlainXmlCheck plain;
    const bool vouched = parse_piece_by(piece, &plain, rows);
    if (!plain.unsure()) return vouched;
    PartParser parser;
    return parse_piece_by(piece, &parser, rows);
}

// As check_entry_alone(), for a large sheet part: one worker inflates it and
// cuts it into pieces, this thread and another worker parse the pieces.
// Without the workers, check_entry_alone() does it all.
bool check_large_sheet(unzFile zip, uint64_t* rows) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    // Pieces cut and not yet parsed, at most.
    BoundedQueue<Piece> waiting(4);
    // The texts of pieces parsed, given back to hold the pieces after them:
    // a text as large as a piece, made anew each time, would be memory
    // the system gives anew each time.
    BoundedQueue<std::string> spare(16);
    std::atomic<bool> failed{false};
    std::atomic<uint64_t> counted{0};
    int last_read = 0;  // 0 at the end of the entry, < 0 on a failure; the inflater's until joined
    auto inflate = [&] {
        CloseOnExit<Piece> close(waiting);
        auto new_text = [&] {
            std::optional<std::string> text = spare.try_pop();
            if (!text) text.emplace().reserve(kPieceSize + (1 << 16) + kRowStart.size());
            text->clear();
            return std::move(*text);
        };
        std::string current = new_text();
        std::vector<char> buffer(1 << 16);
        bool first = true;
        int n;
        while ((n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) >
               0) {
            fail_if_injected(worker_name::kSheetInflater);
            size_t from = current.size() < kPieceSize ? kPieceSize : current.size();
            current.append(buffer.data(), static_cast<size_t>(n));
            if (current.size() < kPieceSize + kRowStart.size()) continue;
            size_t cut = current.find(kRowStart, from - std::min(from, kRowStart.size()));
            if (cut == std::string::npos || cut == 0) continue;
            Piece piece{std::move(current), first, false};
            current = new_text();
            current.append(piece.text, cut);
            piece.text.resize(cut);
            first = false;
            if (!waiting.push(std::move(piece))) break;
        }
        if (n <= 0) {
            Piece piece{std::move(current), first, true};
            waiting.push(std::move(piece));
        }
        last_read = n;
    };
    // A parser that fails or throws closes the queue, which stops the others.
    auto parse_pieces = [&] {
        try {
            while (std::optional<Piece> piece = waiting.pop()) {
                if (failed) continue;
                uint64_t piece_rows = 0;
                if (!parse_piece(*piece, &piece_rows)) {
                    failed = true;
                    waiting.close();
                }
                counted += piece_rows;
                // Never waits: fewer texts are ever made than it holds
                // (those waiting, being parsed and being filled).
                spare.push(std::move(piece->text));
            }
        } catch (...) {
            failed = true;
            waiting.close();
            throw;
        }
    };
    Worker inflater, parser;
    if (!inflater.start(worker_name::kSheetInflater, inflate)) {
        unzCloseCurrentFile(zip);
        return check_entry_alone(zip, true, rows);
    }
    // Without the second parser, this thread parses every piece.
    parser.start(worker_name::kSheetParser, [&] {
        fail_if_injected(worker_name::kSheetParser);
        parse_pieces();
    });
    parse_pieces();
    parser.join();
    inflater.join();
    *rows = counted;
    bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    return closed && !failed && last_read == 0;
}

bool check_entry(unzFile zip, const std::string& name, bool is_xml, uint64_t size, uint64_t* rows,
                 unsigned parallelism) {
    if (parallelism > 1 && is_xml && size >= kLargeSheetSize &&
        name.starts_with("xl/worksheets/sheet")) {
        return check_large_sheet(zip, rows);
    }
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
void check_entries(const std::string& path, const std::vector<Entry*>& entries,
                   unsigned parallelism) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return;
    struct CloseZip {
        unzFile zip;
        ~CloseZip() { unzClose(zip); }
    } close{zip};
    for (Entry* entry : entries) {
        entry->ok =
            unzGoToFilePos64(zip, &entry->position) == UNZ_OK &&
            check_entry(zip, entry->name, entry->is_xml, entry->size, &entry->rows, parallelism);
        if (!entry->ok) break;
    }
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

// True when every entry passed and the sheets' parts are there, one each,
// with the rows expected.
bool whole_workbook(const std::vector<Entry>& entries, const std::vector<uint64_t>& sheet_rows) {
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


}  // namespace

bool verify_workbook_file(const std::string& path, const std::vector<uint64_t>& sheet_rows,
                          unsigned parallelism) {
    std::vector<Entry> entries;
    if (!list_entries(path, &entries)) return false;
    // Two halves of about the same size, each checked through its own handle
    // on its own thread: inflating and parsing the parts is most of a save's
    // check, and independent from part to part. With one thread, one half.
    std::vector<Entry*> by_size;
    for (Entry& entry : entries) by_size.push_back(&entry);
    std::stable_sort(by_size.begin(), by_size.end(),
                     [](const Entry* a, const Entry* b) { return a->size > b->size; });
    std::vector<Entry*> halves[2];
    uint64_t weight[2] = {0, 0};
    for (Entry* entry : by_size) {
        const int lighter = parallelism > 1 && weight[1] < weight[0] ? 1 : 0;
        halves[lighter].push_back(entry);
        weight[lighter] += entry->size;
    }
    Worker other;
    const bool shared = !halves[1].empty() && other.start(worker_name::kSavedFileCheck, [&] {
        fail_if_injected(worker_name::kSavedFileCheck);
        check_entries(path, halves[1], parallelism);
    });
    check_entries(path, halves[0], parallelism);
    if (shared) {
        other.join();
    } else if (!halves[1].empty()) {
        check_entries(path, halves[1], parallelism);
    }
    return whole_workbook(entries, sheet_rows);
}

}  // namespace vantrel
