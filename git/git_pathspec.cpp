// The paths after "--" matched by libgit2's pathspec, case-sensitively as
// git matches them in a tree.
#include "git/git_pathspec.h"

#include <git2.h>

#include <algorithm>
#include <utility>

#include "git/library_use.h"

namespace vantrel {

// Compiles a list of patterns once and then tests single paths against the result. make returns a
// filled object or nothing, and matches and raw read its handle, so they need an object that has
// not been moved from. The destructor body runs before library is destroyed, so the pathspec is
// freed first.
struct GitPathspec::Handle {
    LibraryUse library;
    git_pathspec* pathspec = nullptr;
    ~Handle() { git_pathspec_free(pathspec); }
};

bool has_wildcard(std::string_view pattern) {
    return pattern.find_first_of("*?[") != std::string_view::npos;
}

std::optional<GitPathspec> GitPathspec::make(std::vector<std::string> patterns, Error* error) {
    GitPathspec made;
    made.handle_ = std::make_unique<Handle>();
    std::vector<char*> texts;
    for (std::string& pattern : patterns) texts.push_back(pattern.data());
    // The array borrows the strings' own buffers, so patterns must stay untouched until
    // git_pathspec_new returns.
    const git_strarray array{texts.data(), texts.size()};
    if (int code = git_pathspec_new(&made.handle_->pathspec, &array); code < 0) {
        if (error) {
            const git_error* last = git_error_last();
            error->text =
                last && last->message ? last->message : "libgit2 error " + std::to_string(code);
        }
        return std::nullopt;
    }
    made.wildcards_ = std::any_of(patterns.begin(), patterns.end(),
                                  [](const std::string& p) { return has_wildcard(p); });
    made.patterns_ = std::move(patterns);
    return made;
}

GitPathspec::~GitPathspec() = default;
GitPathspec::GitPathspec(GitPathspec&&) noexcept = default;
GitPathspec& GitPathspec::operator=(GitPathspec&&) noexcept = default;

bool GitPathspec::matches(std::string_view path) const {
    // The view may lack the ending NUL that libgit2's C string needs, so it is copied.
    const std::string text(path);
    return git_pathspec_matches_path(handle_->pathspec, GIT_PATHSPEC_USE_CASE, text.c_str()) == 1;
}

git_pathspec* GitPathspec::raw() const { return handle_->pathspec; }

}  // namespace vantrel
