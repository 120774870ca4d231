// The sheet's entry written raw through minizip.
#include "xlsx/sheet_part_writer.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream_seek.h"
#include "xlsx/piece_deflater.h"
#include "xlsx/raw_deflate.h"
#include "xlsx/zip64_need.h"

namespace vantrel {
namespace {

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

// What zlib ends an empty stream with: a last block of fixed codes that
// holds only its end code (three header bits, seven code bits).
constexpr char kEmptyFinalBlock[] = {'\x03', '\x00'};

// Opens the entry `name` for raw deflated data; the Zip64 fields as
// write_sheet_part() says.
bool open_raw_entry(zipFile zip, const char* name, const void* info, bool zip64) {
    return zipOpenNewFileInZip4_64(zip, name, static_cast<const zip_fileinfo*>(info), nullptr, 0,
                                   nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1,
                                   -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0,
                                   zip64 ? 1 : 0) == ZIP_OK;
}

}  // namespace

bool WholeSheetPartWriter::write(void* zip_handle, const char* name, const void* info,
                                 uint64_t zip64_from, FILE* xml) {
    zipFile zip = static_cast<zipFile>(zip_handle);
    if (std::fflush(xml) != 0) return false;
    std::optional<uint64_t> size = seek_stream_end(xml);
    if (!size || !seek_stream(xml, 0)) return false;
    // libdeflate's worst (stored blocks) and each piece's ending stay within
    // zlib's bound.
    if (!open_raw_entry(zip, name, info,
                        needs_zip64(*size, deflated_at_most(*size), zip64_from))) {
        return false;
    }
    if (!deflater_) deflater_.emplace();
    // As large as the largest part yet, up to a piece.
    const size_t piece_size =
        static_cast<size_t>(std::min<uint64_t>(*size, PieceDeflater::kMaxPiece));
    if (piece_.size() < piece_size) piece_.resize(piece_size);
    uLong crc = 0;
    uint64_t read = 0;
    bool ok = true;
    size_t n;
    while (ok && piece_size > 0 && (n = std::fread(piece_.data(), 1, piece_size, xml)) > 0) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(piece_.data()), n);
        read += n;
        const std::optional<std::string_view> deflated =
            deflater_->deflate(std::string_view(piece_.data(), n));
        ok = deflated && zipWriteInFileInZip(zip, deflated->data(),
                                             static_cast<unsigned>(deflated->size())) == ZIP_OK;
    }
    ok = ok && !std::ferror(xml) && read == *size &&
         zipWriteInFileInZip(zip, kEmptyFinalBlock, sizeof kEmptyFinalBlock) == ZIP_OK;
    int closed = zipCloseFileInZipRaw64(zip, read, crc);
    return ok && closed == ZIP_OK;
}

bool write_sheet_part(void* zip_handle, const char* name, const void* info, uint64_t zip64_from,
                      FILE* xml, FILE* spill, const DeflatedRows& rows) {
    zipFile zip = static_cast<zipFile>(zip_handle);
    // The head: the assembled part up to the cut, which comes early (only
    // the sheet's properties, views and columns stand before its rows).
    constexpr std::string_view kRowsFollow = "<sheetData>";
    if (std::fflush(xml) != 0) return false;
    std::optional<uint64_t> xml_size = seek_stream_end(xml);
    if (!xml_size || !seek_stream(xml, 0)) return false;
    std::string head;
    std::vector<char> chunk(1 << 16);
    size_t cut = std::string::npos;
    size_t n;
    while (cut == std::string::npos && (n = std::fread(chunk.data(), 1, chunk.size(), xml)) > 0) {
        size_t from = head.size() < kRowsFollow.size() ? 0 : head.size() - kRowsFollow.size();
        head.append(chunk.data(), n);
        cut = head.find(kRowsFollow, from);
    }
    if (cut == std::string::npos) return false;
    cut += kRowsFollow.size();
    // The part's size is known before its entry is opened: the head, the
    // rows and the rest of the assembled part.
    const uint64_t rest_total = *xml_size - cut;
    const bool zip64 = needs_zip64(
        cut + rows.size + rest_total,
        deflated_at_most(cut) + rows.deflated_size + deflated_at_most(rest_total), zip64_from);
    std::string rest = head.substr(cut);  // what was read beyond the cut
    head.resize(cut);

    auto crc_of = [](uLong crc, const char* bytes, size_t size) {
        return crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), size);
    };
    if (!open_raw_entry(zip, name, info, zip64)) return false;
    std::string out;
    bool ok;
    {
        RawDeflate deflate;
        ok = deflate.add(head.data(), head.size(), Z_SYNC_FLUSH, &out) && write_raw(zip, out);
    }
    ok = ok && seek_stream(spill, rows.offset);
    for (uint64_t left = rows.deflated_size; ok && left > 0;) {
        size_t piece = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
        ok = std::fread(chunk.data(), 1, piece, spill) == piece &&
             zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(piece)) == ZIP_OK;
        left -= piece;
    }
    // The rest, as it is read.
    uLong rest_crc = crc_of(0, rest.data(), rest.size());
    uint64_t rest_size = rest.size();
    RawDeflate deflate;
    out.clear();
    ok = ok && deflate.add(rest.data(), rest.size(), Z_NO_FLUSH, &out);
    while (ok && (n = std::fread(chunk.data(), 1, chunk.size(), xml)) > 0) {
        rest_crc = crc_of(rest_crc, chunk.data(), n);
        rest_size += n;
        ok = deflate.add(chunk.data(), n, Z_NO_FLUSH, &out);
        if (ok && out.size() >= chunk.size()) {
            ok = write_raw(zip, out);
            out.clear();
        }
    }
    ok = ok && !std::ferror(xml) && deflate.add(nullptr, 0, Z_FINISH, &out) && write_raw(zip, out);

    uLong crc = crc_of(0, head.data(), head.size());
    crc = crc_of_both(crc, rows.crc, rows.size);
    crc = crc_of_both(crc, rest_crc, rest_size);
    int closed = zipCloseFileInZipRaw64(zip, head.size() + rows.size + rest_size, crc);
    return ok && closed == ZIP_OK;
}

}  // namespace vantrel
