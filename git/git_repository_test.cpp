// Tests of reading a repository's object database: a small repository made
// with the git command by tests/make_git_repository.sh (an edited, added,
// removed file, a mode change, a link, a binary, a file stored with its line
// ends converted, a submodule) under a folder with a Japanese name, its
// revisions, tree levels, entries found by path and blobs checked against
// what git itself says of them. Where no git command runs (the Windows
// tests under wine), the test driver runs that script beforehand and names
// its folder in VANTREL_GIT_REPOSITORY.
#include "git/git_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "git/git_pathspec.h"
#include "platform/environment.h"
#include "tests/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// As tests/make_git_repository.sh makes them.
constexpr int64_t kFirstTime = 1'796'086'800;  // 2026-12-01T10:00:00+09:00
// Forty hexadecimal digits, the length of a full SHA-1 id. Only the id that the tree entry holds
// is compared, and no commit is looked up by it, so the value can be made up as long as the script
// records the same one.
const char kSubmoduleBefore[] = "0123456789abcdef0123456789abcdef01234567";
const char kSubmoduleAfter[] = "89abcdef0123456789abcdef0123456789abcdef";
// Nine bytes, the first of them a NUL, so a length must come from `sizeof kBinary - 1` (10 less
// the closing NUL): a plain conversion to a string would stop at once and be empty. The literal is
// split before "bin" because a hexadecimal escape takes every digit that follows, and "b" would be
// read as part of \x7f.
const char kBinary[] =
    "\x00\x01\xff\r\n\x7f"
    "bin";

// Paths as the program holds them, UTF-8, on every platform.
fs::path utf8_path(const std::string& path) {
    // A path made from char text is read in the system's narrow encoding on Windows, which would
    // garble the Japanese folder name; char8_t text is UTF-8 everywhere.
    return fs::path(std::u8string(path.begin(), path.end()));
}
std::string utf8_of(const fs::path& path) {
    // The generic form has "/" between names on Windows too, so a path sent through utf8_path()
    // and back compares equal whichever separator it came with.
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}
std::string read_file(const std::string& path) {
    // Binary mode keeps line ends and control bytes as they are on Windows. A file that cannot be
    // opened reads as an empty string with no failure reported, so a caller that must tell the two
    // apart checks for itself.
    std::ifstream in(utf8_path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One repository for every test: two commits on main, the first tagged v1,
// and a shallow clone that holds only the second.
class GitRepositoryTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. The order matters: HOME names the temporary
    // folder, and both variables have to be in place before the script runs git, so that the
    // settings of whoever runs the tests do not change the ids, line ends or modes it makes.
    static void SetUpTestSuite() {
        dir_ = new testing::TempDir;
        home_ = new testing::ScopedEnv("HOME", dir_->path().c_str());
        no_system_ = new testing::ScopedEnv("GIT_CONFIG_NOSYSTEM", "1");
        if (std::optional<std::string> prepared = environment_variable("VANTREL_GIT_REPOSITORY")) {
            // canonical() needs the folder to exist and throws when it does not, so a wrong path
            // in the variable shows here rather than as missing answers later.
            folder_ = new std::string(utf8_of(fs::canonical(utf8_path(*prepared))));
        } else {
            folder_ = new std::string(dir_->file("リポジトリ置き場"));
            // The literals around VANTREL_SOURCE_DIR are joined when compiled, so the macro must
            // itself be a string literal. The single quotes carry paths with spaces through the
            // shell in one piece, and both output streams go to make.out, which the failure
            // message below prints.
            const std::string command = "sh '" VANTREL_SOURCE_DIR
                                        "/tests/make_git_repository.sh' '" +
                                        *folder_ + "' > '" + dir_->file("make.out") + "' 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                                       << testing::read_all(dir_->file("make.out"));
        }
        // Each line is a revision, a tab and the id git gave for it. The split is at the first
        // tab, so the key is the exact text git was asked about, such as HEAD~1^{tree}.
        std::istringstream lines(read_file(answer("revisions")));
        revisions_ = new std::map<std::string, std::string>;
        for (std::string line; std::getline(lines, line);) {
            const size_t tab = line.find('\t');
            (*revisions_)[line.substr(0, tab)] = line.substr(tab + 1);
        }
        // read_file() gives "" for a file that is not there, so an empty map is the sign that the
        // script left no answers.
        ASSERT_FALSE(revisions_->empty()) << "no answers of git's in " << answer("revisions");
    }
    // In the reverse order of creation, so the object that set HOME goes before the folder it
    // names. When an ASSERT ended the set-up early, the pointers not yet filled are still null,
    // and deleting null does nothing.
    static void TearDownTestSuite() {
        delete revisions_;
        delete folder_;
        delete no_system_;
        delete home_;
        delete dir_;
    }

    // These three build on `folder_`, so they can be called only once SetUpTestSuite() has set it.
    static std::string repo() { return *folder_ + "/repo"; }
    static std::string shallow() { return *folder_ + "/shallow"; }
    static std::string answer(const std::string& name) { return *folder_ + "/answers/" + name; }

    // What `git rev-parse REVISION` said.
    static std::string rev_parse(const std::string& revision) {
        // The text must match a key exactly, and git is not asked here: a test that uses a new
        // revision needs it added to those the script records. ADD_FAILURE marks the test failed
        // but lets it run on, since the ASSERT macros cannot be used in a function that returns a
        // value.
        auto it = revisions_->find(revision);
        if (it == revisions_->end()) {
            ADD_FAILURE() << "git was not asked about " << revision;
            return "";
        }
        return it->second;
    }
    // What `git ls-tree -z TREE` said.
    static std::string ls_tree(const std::string& tree) {
        // The answers are filed by tree id, so callers pass what rev_parse() gave and not a
        // revision.
        return read_file(answer("trees/" + tree));
    }
    // What `git cat-file blob BLOB` said.
    static std::string cat_blob(const std::string& blob) {
        // Without this check a missing answer would read as "" and pass for an empty blob.
        EXPECT_TRUE(fs::exists(utf8_path(answer("blobs/" + blob)))) << blob;
        return read_file(answer("blobs/" + blob));
    }

    // Each call opens the repository anew, so tests share no handle. It is moved out because a
    // GitRepository owns its handle through a unique_ptr and cannot be copied.
    static GitRepository open() {
        Error error;
        std::optional<GitRepository> opened = GitRepository::discover(repo(), &error);
        EXPECT_TRUE(opened) << error.text;
        return std::move(*opened);
    }

    // Pointers, so that nothing is built before SetUpTestSuite() and nothing is left for
    // destruction at program exit, when the order among files is not fixed.
    static testing::TempDir* dir_;
    static testing::ScopedEnv* home_;
    static testing::ScopedEnv* no_system_;
    static std::string* folder_;
    static std::map<std::string, std::string>* revisions_;
};
testing::TempDir* GitRepositoryTest::dir_;
testing::ScopedEnv* GitRepositoryTest::home_;
testing::ScopedEnv* GitRepositoryTest::no_system_;
std::string* GitRepositoryTest::folder_;
std::map<std::string, std::string>* GitRepositoryTest::revisions_;

TEST_F(GitRepositoryTest, IsFoundFromAnyFolderInsideItAndNotOutside) {
    // The temporary folder may be reached through a link, so the expected path is resolved first.
    // From inside .git the answer is the same working tree, not the git folder as for a bare
    // repository.
    const std::string top = utf8_of(fs::canonical(utf8_path(repo())));
    for (const std::string& start : {repo(), repo() + "/dir", repo() + "/.git"}) {
        Error error;
        std::optional<GitRepository> opened = GitRepository::discover(start, &error);
        ASSERT_TRUE(opened) << start << ": " << error.text;
        EXPECT_EQ(utf8_of(utf8_path(opened->path())), top) << start;
        EXPECT_EQ(utf8_of(utf8_path(opened->git_folder())), top + "/.git") << start;
    }
    // Outside any repository: git's ceiling keeps the search out of any
    // repository that the temporary folder may lie in.
    testing::TempDir outside;
    // The parent is named and not the folder itself, because a ceiling stops the search from
    // climbing into it but does not bar the folder where the search starts: with P as ceiling, a
    // search from P/x looks in x and stops before P.
    testing::ScopedEnv ceiling("GIT_CEILING_DIRECTORIES",
                               utf8_of(utf8_path(outside.path()).parent_path()).c_str());
    Error error;
    EXPECT_FALSE(GitRepository::discover(outside.path(), &error));
    EXPECT_TRUE(error.not_found);
    EXPECT_NE(error.text.find("could not find repository"), std::string::npos) << error.text;
}

// The repository's own folder as the ceiling, its Japanese name and all:
// the search from a folder inside it stops before reaching it.
TEST_F(GitRepositoryTest, TheCeilingKeepsTheSearchBelowItsFolder) {
    // The test above finds the repository from this same folder, so the ceiling alone makes the
    // difference here.
    testing::ScopedEnv ceiling("GIT_CEILING_DIRECTORIES", repo().c_str());
    Error error;
    EXPECT_FALSE(GitRepository::discover(repo() + "/dir", &error));
    EXPECT_TRUE(error.not_found) << error.text;
}

// GIT_DIR and GIT_WORK_TREE as git reads them, from the folder it runs in
// (`git -C FOLDER`); "" leaves a variable unset.
TEST_F(GitRepositoryTest, IsOpenedAsGitWouldWithItsVariables) {
    const std::string top = utf8_of(fs::canonical(utf8_path(repo())));
    struct Case {
        // The values of the two variables, the folder git would run in, and the working tree
        // expected, which is nullopt where opening must fail. Relative values count from that
        // folder: from repo/dir, "../.git" is repo/.git and ".." is repo.
        const char *git_dir, *work_tree;
        std::string folder;
        std::optional<std::string> opened_top;
    } cases[] = {
        {"", "", repo() + "/dir", top},
        {"", "dir", repo(), top + "/dir"},
        // GIT_DIR alone: the folder git runs in is the top.
        {"../.git", "", repo() + "/dir", top + "/dir"},
        {"../.git", "..", repo() + "/dir", top},
        {"", "", repo() + "/.git", top},
        {"dir", "", repo(), std::nullopt},       // no git folder
        {"..", "", repo() + "/dir", std::nullopt},  // a working tree is not one
        {".git", "no-such-folder", repo(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.git_dir) + " " + c.work_tree + " " + c.folder);
        // Both variables last until the end of the pass, so open_again() below runs while they are
        // still set.
        testing::ScopedEnv git_dir("GIT_DIR", c.git_dir);
        testing::ScopedEnv work_tree("GIT_WORK_TREE", c.work_tree);
        Error error;
        std::optional<GitRepository> opened = GitRepository::open_as_git_would(c.folder, &error);
        // Compares success with success, so an opening that should have failed is caught as well,
        // and past this line `opened` and `opened_top` are either both filled or both empty.
        ASSERT_EQ(opened.has_value(), c.opened_top.has_value()) << error.text;
        if (!opened) {
            EXPECT_FALSE(error.text.empty());
            continue;
        }
        EXPECT_EQ(utf8_of(utf8_path(opened->path())), *c.opened_top);
        // The same git folder in every case that opens: GIT_WORK_TREE moves the working tree only.
        EXPECT_EQ(utf8_of(utf8_path(opened->git_folder())), top + "/.git");
        // Opened again for another thread: the same one.
        std::optional<GitRepository> again = opened->open_again(&error);
        ASSERT_TRUE(again) << error.text;
        // Compared as they stand, with no conversion. The cases whose working tree is top/dir
        // matter most, since the git folder by itself would lead back to top.
        EXPECT_EQ(again->path(), opened->path());
        EXPECT_EQ(again->git_folder(), opened->git_folder());
    }
}

TEST_F(GitRepositoryTest, PathsAfterDashesThatMatchNothingAreFound) {
    const GitRepository repository = open();
    Error error;
    // "dir" and "*.txt" match in both commits and "nothing*" in neither. removed.txt is only in
    // the first commit and added.txt only in the second, so each tree leaves a different pattern
    // over.
    std::optional<GitPathspec> pathspec =
        GitPathspec::make({"dir", "*.txt", "nothing*", "removed.txt", "added.txt"}, &error);
    ASSERT_TRUE(pathspec) << error.text;
    using Paths = std::vector<std::string>;
    // The expected lists keep the order in which the patterns were given to make(), not a sorted
    // one.
    EXPECT_EQ(repository.unmatched_in_tree(*pathspec, {rev_parse("HEAD^{tree}")}, &error),
              (Paths{"nothing*", "removed.txt"}));
    EXPECT_EQ(repository.unmatched_in_tree(*pathspec, {rev_parse("HEAD~1^{tree}")}, &error),
              (Paths{"nothing*", "added.txt"}));
    // The same answer as for HEAD, as the index stands where the second commit left it.
    EXPECT_EQ(repository.unmatched_in_index(*pathspec, &error), (Paths{"nothing*", "removed.txt"}));
}

TEST_F(GitRepositoryTest, ResolvesWhatGitResolves) {
    const GitRepository repository = open();
    const std::string head = rev_parse("HEAD");
    // A relative revision, a branch, a tag, a full id and its first ten digits all have to lead to
    // a commit; the last one names a tree and has to fail.
    for (const std::string& revision :
         {std::string("HEAD"), std::string("HEAD~1"), std::string("main"), std::string("v1"), head,
          head.substr(0, 10), std::string("main^{tree}")}) {
        SCOPED_TRACE(revision);
        Error error;
        std::optional<GitCommit> commit = repository.resolve_commit(revision, &error);
        if (revision.ends_with("{tree}")) {  // a tree names no commit
            EXPECT_FALSE(commit);
            EXPECT_FALSE(error.text.empty());
            continue;
        }
        ASSERT_TRUE(commit) << error.text;
        // The lookup key is the revision with the suffix added, also for the full and the
        // shortened id, so a revision added to the list above needs both its ^{commit} and its
        // ^{tree} among git's answers.
        EXPECT_EQ(commit->id.hex, rev_parse(revision + "^{commit}"));
        EXPECT_EQ(commit->tree.hex, rev_parse(revision + "^{tree}"));
        // Only a lower bound, since an abbreviation grows when seven digits are ambiguous; the
        // next line checks that it is a true beginning of the id.
        EXPECT_GE(commit->short_id.size(), 7u);
        EXPECT_TRUE(commit->id.hex.starts_with(commit->short_id));
    }
    Error error;
    std::optional<GitCommit> first = repository.resolve_commit("v1", &error);
    ASSERT_TRUE(first) << error.text;
    // The time is counted in UTC and the offset held apart: 10:00 at +09:00 is 01:00 UTC of the
    // same day, with 540 minutes beside it.
    EXPECT_EQ(first->time, kFirstTime);
    EXPECT_EQ(first->offset_minutes, 9 * 60);
}

TEST_F(GitRepositoryTest, UnknownRevisionsAndMissingCommitsAreRefusedInGitsWords) {
    // `not_found` tells a revision that is well formed but leads to nothing from one that cannot
    // name a single commit at all, as "HEAD.." cannot.
    struct Case {
        std::string folder, revision;
        bool not_found;
    } cases[] = {
        {repo(), "no-such-branch", true},
        {repo(), "HEAD~2", true},     // before the first commit
        {shallow(), "HEAD~1", true},  // a shallow clone lacks it
        {repo(), "HEAD..", false},    // a range, not one commit
        {repo(), "@{-1}", true},      // no branch was checked out before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.revision);
        Error error;
        std::optional<GitRepository> repository = GitRepository::discover(c.folder, &error);
        ASSERT_TRUE(repository) << error.text;
        EXPECT_FALSE(repository->resolve_commit(c.revision, &error));
        EXPECT_FALSE(error.text.empty());
        // A text that began this way would be a general label in place of git's own message.
        EXPECT_FALSE(error.text.starts_with("libgit2 error")) << error.text;
        EXPECT_EQ(error.not_found, c.not_found) << error.text;
        // The revision is reported exactly as it was asked for, so a caller can show it beside the
        // message.
        EXPECT_EQ(error.path, c.revision);
    }
}

TEST_F(GitRepositoryTest, SaysWhatKindOfObjectARevisionNames) {
    const GitRepository repository = open();
    // "HEAD:dir" is the object at that path in HEAD's tree, so a folder gives a tree and a file a
    // blob. kind_named() takes no Error: an empty result is all that tells of an unknown revision.
    const std::pair<const char*, std::optional<GitObjectKind>> cases[] = {
        {"HEAD", GitObjectKind::kCommit},      {"v1", GitObjectKind::kCommit},
        {"HEAD^{tree}", GitObjectKind::kTree}, {"HEAD:dir", GitObjectKind::kTree},
        {"HEAD:edited.txt", GitObjectKind::kBlob}, {"no-such-branch", std::nullopt},
    };
    for (const auto& [revision, kind] : cases) {
        EXPECT_EQ(repository.kind_named(revision), kind) << revision;
    }
}

// `git ls-tree -z TREE` as entries, in byte order of their names.
std::vector<GitTreeEntry> listed_by_git(const std::string& output) {
    // Each record is "MODE TYPE ID<tab>NAME" ended by a NUL. With -z git writes names raw, without
    // quoting, so they need no decoding here.
    std::vector<GitTreeEntry> entries;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line, '\0');) {
        // Mode, type and id hold no tab, so the first one ends them and a name may contain tabs of
        // its own.
        const size_t tab = line.find('\t');
        std::istringstream head(line.substr(0, tab));
        std::string mode, type, id;
        head >> mode >> type >> id;
        // The mode is printed in octal without a marker, hence base 8: "100755" becomes 0100755,
        // which is 33261 in decimal. Read as decimal, it would match none of the constants below.
        const uint32_t bits = static_cast<uint32_t>(std::stoul(mode, nullptr, 8));
        GitEntryKind kind = bits == 0100755   ? GitEntryKind::kExecutable
                            : bits == 0120000 ? GitEntryKind::kLink
                            : bits == 040000  ? GitEntryKind::kFolder
                            : bits == 0160000 ? GitEntryKind::kSubmodule
                                              : GitEntryKind::kFile;
        entries.push_back({line.substr(tab + 1), kind, bits, {id}});
    }
    // Git sorts a folder as if its name ended in "/", so it lists dir.txt before dir ("." is 0x2E,
    // "/" is 0x2F). list_tree() promises the plain byte order, in which dir comes first. Strings
    // compare as unsigned bytes, so UTF-8 names sort after ASCII ones.
    std::sort(entries.begin(), entries.end(),
              [](const GitTreeEntry& a, const GitTreeEntry& b) { return a.name < b.name; });
    return entries;
}

TEST_F(GitRepositoryTest, TreeLevelsAreWhatGitListsInByteOrder) {
    const GitRepository repository = open();
    for (const char* tree : {"HEAD~1^{tree}", "HEAD^{tree}", "HEAD:dir"}) {
        SCOPED_TRACE(tree);
        Error error;
        std::optional<std::vector<GitTreeEntry>> entries =
            repository.list_tree({rev_parse(tree)}, &error);
        ASSERT_TRUE(entries) << error.text;
        // Entries compare by all their fields, so name, kind, mode and id must each agree with
        // git's listing.
        EXPECT_EQ(*entries, listed_by_git(ls_tree(rev_parse(tree))));
    }
    Error error;
    auto before = repository.list_tree({rev_parse("HEAD~1^{tree}")}, &error);
    auto after = repository.list_tree({rev_parse("HEAD^{tree}")}, &error);
    ASSERT_TRUE(before && after) << error.text;
    auto find = [](const std::vector<GitTreeEntry>& entries, const std::string& name) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const GitTreeEntry& e) { return e.name == name; });
        return it == entries.end() ? GitTreeEntry{"(none)", GitEntryKind::kFile, 0, {}} : *it;
    };
    // The folder before the file whose name it begins (git's own order differs).
    std::vector<std::string> names;
    for (const GitTreeEntry& e : *after) names.push_back(e.name);
    EXPECT_LT(std::find(names.begin(), names.end(), "dir"),
              std::find(names.begin(), names.end(), "dir.txt"));
    // The mode alone changed: the same blob.
    EXPECT_EQ(find(*before, "tool.sh").id, find(*after, "tool.sh").id);
    EXPECT_EQ(find(*before, "tool.sh").kind, GitEntryKind::kFile);
    EXPECT_EQ(find(*after, "tool.sh").kind, GitEntryKind::kExecutable);
    EXPECT_EQ(find(*before, "link").kind, GitEntryKind::kLink);
    EXPECT_EQ(find(*before, "sub").id.hex, kSubmoduleBefore);
    EXPECT_EQ(find(*after, "sub").id.hex, kSubmoduleAfter);
    EXPECT_EQ(find(*after, "sub").kind, GitEntryKind::kSubmodule);
    EXPECT_EQ(find(*after, "removed.txt").name, "(none)");
    EXPECT_EQ(find(*before, "added.txt").name, "(none)");
}

TEST_F(GitRepositoryTest, BlobsAreTheBytesAsStored) {
    const GitRepository repository = open();
    Error error;
    auto entries = repository.list_tree({rev_parse("HEAD^{tree}")}, &error);
    ASSERT_TRUE(entries) << error.text;
    int read = 0;
    for (const GitTreeEntry& entry : *entries) {
        // The id of a folder names a tree and that of a submodule a commit, and read_blob()
        // refuses both.
        if (entry.kind == GitEntryKind::kFolder || entry.kind == GitEntryKind::kSubmodule) continue;
        SCOPED_TRACE(entry.name);
        std::optional<std::string> bytes = repository.read_blob(entry.id, &error);
        ASSERT_TRUE(bytes) << error.text;
        EXPECT_EQ(*bytes, cat_blob(entry.id.hex));
        std::optional<uint64_t> size = repository.blob_size(entry.id, &error);
        ASSERT_TRUE(size) << error.text;
        // The size comes from the object's header and the bytes from the whole object, so this
        // holds two separate ways of reading against each other.
        EXPECT_EQ(*size, bytes->size());
        ++read;
    }
    // Keeps the loop from passing without having read anything. It counts the root level only, so
    // dir/inner.txt is not among the eight; a file the script adds at the top changes the number.
    EXPECT_EQ(read, 8);  // every blob and link of the second commit
    // Contents written out by hand, so that these checks do not rest on git's cat-file answers as
    // the loop above does.
    struct Case {
        std::string path, bytes;
    } cases[] = {
        {"HEAD:binary.bin", std::string(kBinary, sizeof kBinary - 1)},
        {"HEAD:crlf.txt", "a\nb\n"},  // stored with its line ends converted
        {"HEAD:link", "edited.txt"},  // a link's text
        {"HEAD~1:edited.txt", "one\n"},
        {"HEAD:edited.txt", "one\ntwo\n"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> bytes = repository.read_blob({rev_parse(c.path)}, &error);
        ASSERT_TRUE(bytes) << c.path << ": " << error.text;
        EXPECT_EQ(*bytes, c.bytes) << c.path;
    }
}

TEST_F(GitRepositoryTest, EntriesAreFoundByTheirPathInTheTree) {
    const GitRepository repository = open();
    const GitObjectId head{rev_parse("HEAD^{tree}")};
    struct Case {
        std::string path;
        GitEntryKind kind;
    } found[] = {
        {"dir/inner.txt", GitEntryKind::kFile}, {"dir", GitEntryKind::kFolder},
        {"link", GitEntryKind::kLink},          {"sub", GitEntryKind::kSubmodule},
        {"tool.sh", GitEntryKind::kExecutable},
    };
    for (const Case& c : found) {
        Error error;
        std::optional<GitTreeEntry> entry = repository.find_entry(head, c.path, &error);
        ASSERT_TRUE(entry) << c.path << ": " << error.text;
        // The entry carries only the last name of the path asked for: "dir/inner.txt" gives
        // "inner.txt".
        EXPECT_EQ(entry->name, fs::path(c.path).filename().string());
        EXPECT_EQ(entry->kind, c.kind) << c.path;
        EXPECT_EQ(entry->id.hex, rev_parse("HEAD:" + c.path)) << c.path;
    }
    // Three ways to miss: a name gone from the root, a name not in an existing folder, and a path
    // that goes on below a file, where there is no tree to descend into.
    for (const char* path : {"removed.txt", "dir/none", "edited.txt/below"}) {
        Error error;
        EXPECT_FALSE(repository.find_entry(head, path, &error)) << path;
        EXPECT_TRUE(error.not_found) << path << ": " << error.text;
        // The whole path as asked for, not the name at which the walk stopped.
        EXPECT_EQ(error.path, path);
    }
}

TEST_F(GitRepositoryTest, ObjectsOfAnotherKindOrMissingAreRefused) {
    const GitRepository repository = open();
    const GitObjectId tree{rev_parse("HEAD^{tree}")}, blob{rev_parse("HEAD:edited.txt")};
    // Forty sevens have the form of an id but name no object here, while "not an id" cannot be
    // read as one; the two must fail differently.
    const GitObjectId missing{std::string(40, '7')}, malformed{"not an id"};
    for (const GitObjectId& id : {tree, missing, malformed}) {
        Error error;
        EXPECT_FALSE(repository.read_blob(id, &error)) << id.hex;
        EXPECT_FALSE(error.text.empty()) << id.hex;
        EXPECT_EQ(error.path, id.hex);
        // An object of another kind counts as not found, because the lookup asks for a blob of
        // that id. The malformed id fails before any lookup, so it does not.
        EXPECT_EQ(error.not_found, id == missing || id == tree) << id.hex << ": " << error.text;
        Error size_error;
        EXPECT_FALSE(repository.blob_size(id, &size_error)) << id.hex;
        // blob_size() reads only the header, yet has to refuse the same ids and give the same
        // verdict as read_blob().
        EXPECT_EQ(size_error.not_found, error.not_found) << id.hex << ": " << size_error.text;
        EXPECT_FALSE(size_error.text.empty()) << id.hex;
    }
    // The same three failures with the kinds exchanged: here the blob is the object of the wrong
    // kind.
    for (const GitObjectId& id : {blob, missing, malformed}) {
        Error error;
        EXPECT_FALSE(repository.list_tree(id, &error)) << id.hex;
        EXPECT_FALSE(error.text.empty()) << id.hex;
        EXPECT_EQ(error.not_found, id == missing || id == blob) << id.hex << ": " << error.text;
    }
}

}  // namespace
}  // namespace vantrel
