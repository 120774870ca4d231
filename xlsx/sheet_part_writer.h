// A sheet's zip entry written by the program, deflated by libdeflate rather
// than by the library's zlib: deflated whole on the calling thread, or put
// together around rows deflated apart (see rows_deflater.h). Then the part's
// XML as the workbook library assembled it, which holds everything but those
// rows, is cut after "<sheetData>"; the head, the rows and the rest, each a
// raw deflate stream ended on a byte boundary (the rest ends the part),
// follow one another as one deflate stream, stored with the whole part's
// checksum and size.
#ifndef VANTREL_XLSX_SHEET_PART_WRITER_H_
#define VANTREL_XLSX_SHEET_PART_WRITER_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "xlsx/piece_deflater.h"
#include "xlsx/rows_deflater.h"

namespace vantrel {

// Writes the entry `name` to the minizip zipFile `zip` with the library's
// zip_fileinfo `info`; `xml` is the assembled part, `spill` the rows'
// spill file. The entry has the Zip64 fields only when its size, or its
// deflated size at worst, reaches `zip64_from` (kZip64From, or never when
// the workbook allows no Zip64). False on any failure.
bool write_sheet_part(void* zip, const char* name, const void* info, uint64_t zip64_from,
                      FILE* xml, FILE* spill, const DeflatedRows& rows);

// The same for the sheets whose rows their assembled part holds, one after
// the other: each part deflated here, in pieces (piece_deflater.h), ended
// by an empty final block; one compressor and buffer for them all.
class WholeSheetPartWriter {
  public:
    // As write_sheet_part(), `xml` being the whole part. Throws
    // std::bad_alloc when the compressor's memory cannot be had.
    bool write(void* zip, const char* name, const void* info, uint64_t zip64_from, FILE* xml);

  private:
    std::optional<PieceDeflater> deflater_;
    std::string piece_;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_SHEET_PART_WRITER_H_
