// The working tree's paths as git tracks them, read from the index.
#include "report/work_tree.h"

#include <stdexcept>
#include <utility>

namespace vantrel {

// Builds the sets of paths that stand for the working tree in a comparison. Index entries come
// first, then untracked paths if asked for, and the folders are derived from both together; a git
// failure throws before anything is returned.
WorkTree WorkTree::of(const GitRepository& repository, bool untracked) {
    WorkTree tree;
    tree.top = repository.path();
    Error error;
    std::optional<std::vector<GitIndexEntry>> index = repository.index_entries(&error);
    if (!index) throw std::runtime_error("git: " + error.text);
    std::vector<std::string> files;
    const bool links_as_files = repository.writes_links_as_files();
    for (GitIndexEntry& entry : *index) {
        if (entry.kind == GitEntryKind::kSubmodule) {
            tree.submodules.emplace(entry.path, entry.id);
        }
        if (entry.kind == GitEntryKind::kLink && links_as_files) {
            tree.links_as_files.insert(entry.path);
        }
        // Moved last, since the submodule and link branches above still copy the path.
        files.push_back(std::move(entry.path));
    }
    if (untracked) {
        std::optional<std::vector<std::string>> more = repository.untracked_paths(&error);
        if (!more) throw std::runtime_error("git: " + error.text);
        files.insert(files.end(), more->begin(), more->end());
    }
    for (std::string& file : files) {
        // Each prefix that ends before a slash is a folder: "a/b/c.txt" adds "a" and "a/b".
        for (size_t slash = file.find('/'); slash != std::string::npos;
             slash = file.find('/', slash + 1)) {
            tree.folders.insert(file.substr(0, slash));
        }
        tree.files.insert(std::move(file));
    }
    return tree;
}

}  // namespace vantrel
