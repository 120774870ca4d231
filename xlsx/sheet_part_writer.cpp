// The sheet's entry written raw through minizip.
#include "xlsx/sheet_part_writer.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "xlsx/raw_deflate.h"

namespace vantrel {
namespace {

bool seek_to(FILE* file, uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

std::optional<std::string> read_whole(FILE* file) {
    if (std::fflush(file) != 0 || !seek_to(file, 0)) return std::nullopt;
    std::string text;
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    if (std::ferror(file)) return std::nullopt;
    return text;
}

// The CRC-32 of two pieces one after the other, from theirs and the second's
// length. zlib's z_off_t may be 32 bits (Windows), and the operation that
// moves a CRC past n bytes composes: past a, then past b, is past a + b.
uLong crc_of_both(uLong first, uLong second, uint64_t second_size) {
    constexpr uint64_t kStep = 1u << 30;
    for (; second_size > kStep; second_size -= kStep) {
        first = crc32_combine(first, 0, static_cast<z_off_t>(kStep));
    }
    return crc32_combine(first, second, static_cast<z_off_t>(second_size));
}

bool write_raw(zipFile zip, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        unsigned piece = static_cast<unsigned>(std::min<size_t>(bytes.size() - at, 1u << 30));
        if (zipWriteInFileInZip(zip, bytes.data() + at, piece) != ZIP_OK) return false;
        at += piece;
    }
    return true;
}

}  // namespace

bool write_sheet_part(void* zip_handle, const char* name, const void* info, bool zip64, FILE* xml,
                      FILE* spill, const DeflatedRows& rows) {
    zipFile zip = static_cast<zipFile>(zip_handle);
    std::optional<std::string> assembled = read_whole(xml);
    if (!assembled) return false;
    constexpr std::string_view kRowsFollow = "<sheetData>";
    size_t cut = assembled->find(kRowsFollow);
    if (cut == std::string::npos) return false;
    cut += kRowsFollow.size();
    std::string_view head(assembled->data(), cut);
    std::string_view rest(assembled->data() + cut, assembled->size() - cut);

    auto crc_of = [](std::string_view bytes) {
        return crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    };
    uLong crc = crc_of(head);
    crc = crc_of_both(crc, rows.crc, rows.size);
    crc = crc_of_both(crc, crc_of(rest), rest.size());
    uint64_t size = head.size() + rows.size + rest.size();

    if (zipOpenNewFileInZip4_64(zip, name, static_cast<const zip_fileinfo*>(info), nullptr, 0,
                                nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1,
                                -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0,
                                zip64 ? 1 : 0) != ZIP_OK) {
        return false;
    }
    bool ok = true;
    std::string out;
    {
        RawDeflate deflate;
        ok = deflate.add(head.data(), head.size(), Z_SYNC_FLUSH, &out) && write_raw(zip, out);
    }
    ok = ok && seek_to(spill, rows.offset);
    std::string chunk(1 << 20, '\0');
    for (uint64_t left = rows.deflated_size; ok && left > 0;) {
        size_t piece = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
        ok = std::fread(chunk.data(), 1, piece, spill) == piece &&
             zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(piece)) == ZIP_OK;
        left -= piece;
    }
    out.clear();
    if (ok) {
        RawDeflate deflate;
        ok = deflate.add(rest.data(), rest.size(), Z_FINISH, &out) && write_raw(zip, out);
    }
    int closed = zipCloseFileInZipRaw64(zip, size, crc);
    return ok && closed == ZIP_OK;
}

}  // namespace vantrel
