// libFuzzer target: a saved workbook read back as --carry and --verify read
// one (SavedWorkbook: the zip's directory, the workbook part, its
// relationships, the shared strings and every sheet), whatever its bytes.
// Every cell read must lie within a sheet and hold no more than a cell can,
// and the rows must come in order. An input that starts "PK" is the zip
// itself; any other is its parts, each a name and a content ended by NULs,
// stored in a zip here, so that the fuzzer changes the XML directly.
#include <minizip/zip.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "xlsx/cell_limits.h"
#include "xlsx/cell_text.h"
#include "xlsx/sheet_cells.h"

namespace {

// The file that each input is written to, removed when the fuzzer ends.
const std::string& scratch_path() {
    static const struct Scratch {
        std::string path = "/dev/shm/workbook_reader_fuzzer." + std::to_string(getpid());
        ~Scratch() { unlink(path.c_str()); }
    } scratch;
    return scratch.path;
}

bool write_raw(std::string_view data) {
    FILE* file = std::fopen(scratch_path().c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}

// The parts in `data` ("name\0content\0..."), stored uncompressed.
bool write_parts(std::string_view data) {
    zipFile zip = zipOpen64(scratch_path().c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    while (!data.empty()) {
        const size_t name_end = data.find('\0');
        if (name_end == std::string_view::npos) break;
        const std::string name(data.substr(0, name_end));
        data.remove_prefix(name_end + 1);
        const size_t content_end = std::min(data.find('\0'), data.size());
        const std::string_view content = data.substr(0, content_end);
        data.remove_prefix(std::min(content_end + 1, data.size()));
        if (zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                                  0) != ZIP_OK) {
            break;
        }
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    if (!(data.starts_with("PK") ? write_raw(data) : write_parts(data))) return 0;
    vantrel::SavedWorkbook book(scratch_path());
    if (!book.is_open()) return 0;
    for (const std::string& title : book.sheet_titles()) {
        std::optional<vantrel::SheetCells> cells = book.sheet(title);
        if (!cells) continue;
        uint32_t previous = 0;
        for (uint32_t row : cells->rows()) {
            CHECK(row > previous && row <= vantrel::kMaxRows);
            previous = row;
            for (uint16_t col = 1; col <= 16; ++col) {
                CHECK(vantrel::utf16_length(cells->at(row, col)) <= vantrel::kMaxCellUnits);
            }
        }
        CHECK(cells->last_row() == previous);
    }
    return 0;
}
