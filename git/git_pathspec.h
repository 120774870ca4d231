// Paths in a tree as git reads the paths after "--" (its pathspecs): a
// path matches itself and what lies below it, and a pattern with git's
// wildcards matches the whole path, "*" crossing "/" ("*.md" matches
// "docs/a.md"), by libgit2's rules.
#ifndef VANTREL_GIT_GIT_PATHSPEC_H_
#define VANTREL_GIT_GIT_PATHSPEC_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

struct git_pathspec;

namespace vantrel {

class GitPathspec {
  public:
    // The pathspec of `patterns`: paths in the tree, "/" between names,
    // each perhaps with wildcards ("*", "?", "[...]"). Nothing when libgit2
    // cannot make it (`error` says why).
    static std::optional<GitPathspec> make(std::vector<std::string> patterns, Error* error);

    ~GitPathspec();
    GitPathspec(GitPathspec&&) noexcept;
    GitPathspec& operator=(GitPathspec&&) noexcept;

    const std::vector<std::string>& patterns() const { return patterns_; }
    // Whether any pattern has a wildcard (then a folder's name says nothing
    // of whether a path below it matches).
    bool has_wildcards() const { return wildcards_; }
    // Whether the path in the tree `path` matches one of the patterns
    // (byte for byte, case and all).
    bool matches(std::string_view path) const;

  private:
    friend class GitRepository;
    struct Handle;
    GitPathspec() = default;
    git_pathspec* raw() const;
    std::unique_ptr<Handle> handle_;
    std::vector<std::string> patterns_;
    bool wildcards_ = false;
};

// Whether `pattern` has one of git's wildcards ("*", "?", "[").
bool has_wildcard(std::string_view pattern);

}  // namespace vantrel

#endif  // VANTREL_GIT_GIT_PATHSPEC_H_
