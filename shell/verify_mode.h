// The verify mode: `vantrel --verify REPORT [LEFT RIGHT]` hashes the files
// that the report's record sheet lists again and says which entries changed,
// vanished or appeared since the report was made. It only reads.
#ifndef VANTREL_SHELL_VERIFY_MODE_H_
#define VANTREL_SHELL_VERIFY_MODE_H_

#include <ostream>

#include "shell/command_line.h"

namespace vantrel {

// Checks args.verify_report's record, the recorded roots replaced by
// args.path1 and args.path2 when args.two_paths. Prints to `out`, in the
// summary's order, one line per entry whose side differs, e.g.
//   changed: sub/a.txt (left changed)
//   vanished: b.txt (right vanished)
//   appeared: c.txt (left appeared)
// naming the entry's worst change first (changed, then vanished, then
// appeared) and then each side that differs; entries and the report's path
// are printed with their control characters escaped (printable_text).
// Returns 0 when every entry is as recorded, 1 when one is not, and 2, after
// a line on `err` naming the report, when the report cannot be read or holds
// no record.
int run_verify_mode(const CommandLine& args, std::ostream& out, std::ostream& err);

}  // namespace vantrel

#endif  // VANTREL_SHELL_VERIFY_MODE_H_
