// Where the diagnostic log lives: a folder that belongs to the user alone, so
// that no other user can read the log, plant a file or a link in its place,
// or lose the user's lines.
#ifndef VANTREL_PLATFORM_LOG_FOLDER_H_
#define VANTREL_PLATFORM_LOG_FOLDER_H_

#include <string>

namespace vantrel {

// On Windows the temporary folder (one per user there); elsewhere the user's
// state folder beside the per-user store, $XDG_STATE_HOME (else
// ~/.local/state)/quellan/vantrel, created private (0700) when missing.
// "" when the user has no such folder.
std::string log_folder();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_LOG_FOLDER_H_
