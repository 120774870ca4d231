// The git mode over the command line's words: the repository found, the
// revisions resolved and the paths placed in its tree before anything is
// written.
#include "shell/git_mode.h"

#include <algorithm>
#include <ostream>

#include "base/constants.h"
#include "base/dlog.h"
#include "base/printable_text.h"
#include "git/git_pathspec.h"
#include "git/git_repository.h"
#include "platform/clock.h"
#include "platform/console_output.h"
#include "platform/file_io.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path_display.h"
#include "report/report.h"
#include "report/report_path.h"
#include "shell/exit_status.h"
#include "shell/progress_line.h"

namespace vantrel {
namespace {

int usage_error(const StandardError& err, const std::string& problem) {
    return tell_usage_error(err.stream, problem);
}

// `path` with "/" between its names, without "." names, and with ".."
// taking back the name before it; nothing when ".." climbs above its start.
std::optional<std::string> normal_names(const std::string& path) {
    std::vector<std::string> names;
    std::string name;
    auto end_name = [&]() {
        if (name == "..") {
            if (names.empty()) return false;
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        name.clear();
        return true;
    };
    for (char c : path) {
        if (is_path_separator(c)) {
            if (!end_name()) return std::nullopt;
        } else {
            name += c;
        }
    }
    if (!end_name()) return std::nullopt;
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : "/") + n;
    return joined;
}

// `folder` (absolute) named from `work_tree` when it lies inside it by way
// of a link (the folder itself, or one that holds it, is the working
// tree's top under another name), as git sees it once it is there;
// unchanged otherwise.
std::string folder_named_from(const std::string& folder, const std::string& work_tree) {
    const std::optional<std::string> names = normal_names(folder);
    const PathInfo top = path_info(work_tree);
    if (!names || top.kind != PathKind::kFolder) return folder;
    const std::string root = !folder.empty() && is_path_separator(folder.front()) ? "/" : "";
    // From the folder up to the root, the nearest that is the top.
    for (size_t end = names->size();; end = names->rfind('/', end - 1)) {
        if (end == std::string::npos) end = 0;
        const PathInfo here = path_info(root + names->substr(0, end));
        if (here.kind == PathKind::kFolder && here.id == top.id) {
            return end == names->size() ? work_tree : join_path(work_tree, names->substr(end + 1));
        }
        if (end == 0) return folder;
    }
}

// The folder that relative paths after "--" start from, as git has it: the
// folder git runs in (`folder`, absolute) when it lies inside the working
// tree, else the working tree's top (GIT_WORK_TREE elsewhere, a bare
// repository).
std::string paths_folder(const std::string& folder, const GitRepository& repository) {
    if (!repository.has_work_tree()) return repository.path();
    const std::string named = folder_named_from(folder, repository.path());
    const std::optional<std::string> names = normal_names(named);
    const std::optional<std::string> top = normal_names(repository.path());
    if (names && top &&
        (*names == *top || top->empty() ||
         (names->starts_with(*top) && (*names)[top->size()] == '/'))) {
        return named;
    }
    return repository.path();
}

// Which of `limit`'s patterns match no path on either side: the left
// commit's tree, and the right commit's, or the index's paths (and with
// `untracked` the untracked files'). Nothing when a tree or the index cannot
// be read (`error` says why).
std::optional<std::vector<std::string>> unmatched_on_both_sides(const GitRepository& repository,
                                                                const GitPathspec& limit,
                                                                const RevisionSide* left,
                                                                const RevisionSide* right,
                                                                bool untracked, Error* error) {
    std::optional<std::vector<std::string>> unmatched =
        repository.unmatched_in_tree(limit, left->commit.tree, error);
    if (!unmatched || unmatched->empty()) return unmatched;
    std::optional<std::vector<std::string>> on_right =
        right ? repository.unmatched_in_tree(limit, right->commit.tree, error)
              : repository.unmatched_in_index(limit, error);
    if (!on_right) return std::nullopt;
    std::erase_if(*unmatched, [&](const std::string& pattern) {
        return std::find(on_right->begin(), on_right->end(), pattern) == on_right->end();
    });
    if (right || !untracked || unmatched->empty()) return unmatched;
    std::optional<std::vector<std::string>> files = repository.untracked_paths(error);
    if (!files) return std::nullopt;
    std::vector<std::string> still;
    for (const std::string& pattern : *unmatched) {
        std::optional<GitPathspec> one = GitPathspec::make({pattern}, error);
        if (!one) return std::nullopt;
        if (std::none_of(files->begin(), files->end(),
                         [&](const std::string& file) { return one->matches(file); })) {
            still.push_back(pattern);
        }
    }
    return still;
}

}  // namespace

std::optional<std::vector<std::string>> tree_paths(const std::vector<std::string>& paths,
                                                   const std::string& folder,
                                                   const std::string& work_tree,
                                                   std::string* problem) {
    std::vector<std::string> placed;
    const std::optional<std::string> top = normal_names(work_tree);
    for (const std::string& path : paths) {
        const bool absolute = absolute_path(path) == path;
        const std::optional<std::string> names =
            normal_names(absolute ? path : join_path(folder, path));
        std::optional<std::string> inside;
        if (names && top) {
            if (*names == *top) {
                inside = "";
            } else if (top->empty() || (names->starts_with(*top) && (*names)[top->size()] == '/')) {
                inside = names->substr(top->empty() ? 0 : top->size() + 1);
            }
        }
        if (!inside) {
            *problem = "the path " + path + " lies outside the repository " + work_tree;
            return std::nullopt;
        }
        // The whole tree: no limit at all.
        if (inside->empty()) return std::vector<std::string>{};
        placed.push_back(std::move(*inside));
    }
    return placed;
}

int run_git_mode(const CommandLine& args, const FailureSink& tell, const StandardError& err) {
    dlog("-, --- start");
    const std::string folder = args.git_folder.empty() ? "." : args.git_folder;
    Error error;
    // As git does with -C: into the folder first, then the environment's
    // variables read from there.
    std::optional<GitRepository> repository = GitRepository::open_as_git_would(folder, &error);
    if (!repository) {
        return usage_error(err, "not a git repository: " + folder + " (" + error.text + ")");
    }
    const bool work_tree = args.git_revisions.size() == 1;
    if (work_tree && !repository->has_work_tree()) {
        return usage_error(err, "a bare repository has no working tree: give two revisions");
    }
    RevisionSide sides[2];
    for (size_t i = 0; i < args.git_revisions.size(); ++i) {
        const std::string& revision = args.git_revisions[i];
        std::optional<GitCommit> commit = repository->resolve_commit(revision, &error);
        if (!commit) {
            const std::optional<GitObjectKind> kind = repository->kind_named(revision);
            if (kind == GitObjectKind::kTree || kind == GitObjectKind::kBlob) {
                return usage_error(err, revision + " names a " +
                                            (kind == GitObjectKind::kTree ? "tree" : "file") +
                                            ", not a commit");
            }
            if (error.not_found) {
                return usage_error(err, "unknown revision " + revision + ": " + error.text);
            }
            err.stream << toolname << ": " << printable_text(revision + ": " + error.text) << "\n";
            return 1;
        }
        sides[i] = {revision, std::move(*commit)};
    }
    std::string problem;
    // Paths are placed as git places them: relative to the current folder,
    // or to the folder of -C, when inside the working tree.
    std::optional<std::vector<std::string>> paths =
        tree_paths(args.git_paths, paths_folder(absolute_path(folder), *repository),
                   repository->path(), &problem);
    if (!paths) return usage_error(err, problem);
    if (!paths->empty()) {
        std::optional<GitPathspec> limit = GitPathspec::make(*paths, &error);
        std::optional<std::vector<std::string>> unmatched;
        if (limit) {
            unmatched = unmatched_on_both_sides(*repository, *limit, &sides[0],
                                                work_tree ? nullptr : &sides[1], args.git_untracked,
                                                &error);
        }
        if (!unmatched) {
            err.stream << toolname << ": " << printable_text("git: " + error.text) << "\n";
            return 1;
        }
        // As git says it, of the first path as it was given.
        for (size_t i = 0; i < paths->size(); ++i) {
            if (std::find(unmatched->begin(), unmatched->end(), (*paths)[i]) != unmatched->end()) {
                return usage_error(err,
                                   "pathspec '" + args.git_paths[i] + "' did not match any file");
            }
        }
        if (!unmatched->empty()) {
            return usage_error(err, "pathspec '" + unmatched->front() + "' did not match any file");
        }
    }

    std::optional<RevisionSide> right;
    if (!work_tree) right = sides[1];
    ReportOutcome outcome;
    {
        // Erased before anything else is printed.
        StandardErrorWriter terminal;
        ProgressLine line([&](std::string_view text) { terminal.write(text); }, err.terminal);
        if (!args.output.empty()) {
            outcome = write_commits_report(args.output, *repository, sides[0], right,
                                           args.git_untracked, *paths, args.options,
                                           args.carry_from, true);
        } else {
            // Into the current folder, never inside the repository's git
            // folder.
            ClaimedPath claim = claim_report_path(
                join_path(".", default_report_name(system_clock().now())));
            RemoveOnInterrupt unfilled;
            if (claim.claimed) unfilled = RemoveOnInterrupt(claim.path, true);
            outcome = write_commits_report(claim.path, *repository, sides[0], right,
                                           args.git_untracked, *paths, args.options,
                                           args.carry_from, !claim.claimed);
            if (!outcome.saved) release_report_path(claim);
        }
    }
    return exit_status_for(outcome, err, tell);
}

}  // namespace vantrel
