// The working tree as one side of a comparison with a commit: which of its
// paths git tracks (the index's, and the untracked files when asked for),
// the folders on the way to them and the index's submodules.
#ifndef VANTREL_REPORT_WORK_TREE_H_
#define VANTREL_REPORT_WORK_TREE_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "compare/folder_compare.h"
#include "git/git_repository.h"

namespace vantrel {

// The working tree as the right side: its folder (absolute, the walk's
// name for its top) and what of it is compared: the paths of the index
// (and, with the untracked files, those that git neither tracks nor
// ignores), every folder on the way to one, and the index's submodules.
struct WorkTree {
    std::string top;
    std::set<std::string, std::less<>> files;
    std::set<std::string, std::less<>> folders;
    std::map<std::string, GitObjectId, std::less<>> submodules;
    // The index's links, when git writes links as files (core.symlinks
    // false): a file there is such a link.
    std::set<std::string, std::less<>> links_as_files;
    // Names never listed (the report being written there).
    std::vector<ExcludedName> excluded;

    // The working tree of `repository`: its index's paths, and with
    // `untracked` the files git neither tracks nor ignores. Throws
    // std::runtime_error in git's words when the index cannot be read.
    static WorkTree of(const GitRepository& repository, bool untracked);
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_WORK_TREE_H_
