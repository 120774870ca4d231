// A sheet's zip entry put together around rows deflated apart (see
// rows_deflater.h): the part's XML as the workbook library assembled it,
// which holds everything but those rows, is cut after "<sheetData>"; the
// head, the rows and the rest, each a raw deflate stream ended on a byte
// boundary (the rest ends the part), follow one another as one deflate
// stream, stored with the whole part's checksum and size.
#ifndef VANTREL_XLSX_SHEET_PART_WRITER_H_
#define VANTREL_XLSX_SHEET_PART_WRITER_H_

#include <cstdint>
#include <cstdio>

#include "xlsx/rows_deflater.h"

namespace vantrel {

// Writes the entry `name` to the minizip zipFile `zip` with the library's
// zip_fileinfo `info`; `xml` is the assembled part, `spill` the rows'
// spill file. The entry has the Zip64 fields only when its size, or its
// deflated size at worst, reaches `zip64_from` (kZip64From, or never when
// the workbook allows no Zip64). False on any failure.
bool write_sheet_part(void* zip, const char* name, const void* info, uint64_t zip64_from,
                      FILE* xml, FILE* spill, const DeflatedRows& rows);

}  // namespace vantrel

#endif  // VANTREL_XLSX_SHEET_PART_WRITER_H_
