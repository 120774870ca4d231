// The check of a saved workbook file before it replaces anything: read back
// whole, as a spreadsheet program would read it.
#ifndef VANTREL_XLSX_SAVED_FILE_CHECK_H_
#define VANTREL_XLSX_SAVED_FILE_CHECK_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// True when the file at `path` is a complete zip whose entries all pass their
// checksums, whose XML parts are all well-formed, and which holds one
// worksheet part per sheet with exactly `sheet_rows[n]` rows in the part of
// sheet n. With `parallelism` above 1 the parts are checked on workers as
// well as on the calling thread (the answer is the same); what a worker
// threw is rethrown.
bool verify_workbook_file(const std::string& path, const std::vector<uint64_t>& sheet_rows,
                          unsigned parallelism = 1);

}  // namespace vantrel

#endif  // VANTREL_XLSX_SAVED_FILE_CHECK_H_
