// The user's state folder on POSIX systems, where the per-user store and the
// diagnostic log live: $XDG_STATE_HOME (else $HOME/.local/state)/quellan/vantrel.
#ifndef VANTREL_PLATFORM_STATE_FOLDER_POSIX_H_
#define VANTREL_PLATFORM_STATE_FOLDER_POSIX_H_

#include <string>

namespace vantrel {

// The folder, or "" when the user has no state folder at all. A relative
// $XDG_STATE_HOME is not used, as the XDG rules say.
std::string state_folder();

// Creates `folder` and the missing folders above it, private to the user
// (0700); folders that exist are left as they are. False, with errno set,
// when `folder` cannot be had as a folder.
bool make_private_folders(const std::string& folder);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_STATE_FOLDER_POSIX_H_
