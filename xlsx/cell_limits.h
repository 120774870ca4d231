// What one sheet and one cell hold, and how a write that meets those limits
// comes back.
#ifndef VANTREL_XLSX_CELL_LIMITS_H_
#define VANTREL_XLSX_CELL_LIMITS_H_

#include <cstddef>
#include <cstdint>

namespace vantrel {

// Rows and columns count from 1 (column A is 1).
constexpr uint32_t kMaxRows = 1048576;
constexpr uint16_t kMaxCols = 16384;     // column XFD
constexpr size_t kMaxCellUnits = 32767;  // UTF-16 code units in one cell

enum class WriteStatus {
    kOk,
    kTruncated,   // the text was cut to what one cell holds
    kOutOfRange,  // beyond the sheet's last row, or before a row already written
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_CELL_LIMITS_H_
