// The git mode: `vantrel [OPTIONS] --git REV1 [REV2] [--untracked] [-C DIR]
// [-o REPORT] [-- PATH...]` compares two revisions of a git repository, read
// from its object database (without REV2, a revision with the working tree),
// into the given report or a new one in the current folder.
#ifndef VANTREL_SHELL_GIT_MODE_H_
#define VANTREL_SHELL_GIT_MODE_H_

#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/exit_status.h"
#include "shell/standard_error.h"

namespace vantrel {

// The paths in the tree that `paths` (as given, relative to `folder`, an
// absolute path, or absolute; perhaps with git's wildcards) name inside the
// repository whose working tree is at `work_tree` (absolute): "/" between
// names, none at all for the whole tree. Nothing for a path outside it
// (`problem` then says which).
std::optional<std::vector<std::string>> tree_paths(const std::vector<std::string>& paths,
                                                   const std::string& folder,
                                                   const std::string& work_tree,
                                                   std::string* problem);

// Runs the mode on the parsed words; returns the exit status. A folder
// outside any repository, a revision that names no commit and a path after
// "--" that matches no file on either side are usage errors (status 2) in
// git's words; nothing is written then.
int run_git_mode(const CommandLine& args, const FailureSink& tell = {},
                 const StandardError& err = process_standard_error());

}  // namespace vantrel

#endif  // VANTREL_SHELL_GIT_MODE_H_
