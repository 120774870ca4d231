"""End-to-end tests of --git through the real binary: the report of two
commits read from a repository equals, for its ordinary files and folders,
the report of two checkouts of them; links, submodules and modes; the
record's roots and object ids; --verify against the repository and against
two folders; -C, the paths after "--", and the errors."""

import os
import subprocess
import tempfile
import unittest
import zipfile

import openpyxl

import workbook_reader as wr
from git_entries import entry_name, table

SUB_BEFORE = "1" * 40
SUB_AFTER = "2" * 40
DATE = "2026-12-01T10:00:00+09:00"


def git(repo, *words, env=None):
    """Runs git in `repo` with no configuration of the machine's, fixed
    names and dates; its output."""
    environment = dict(os.environ, GIT_CONFIG_GLOBAL="/dev/null", GIT_CONFIG_NOSYSTEM="1",
                       GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.invalid",
                       GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.invalid",
                       GIT_AUTHOR_DATE=DATE, GIT_COMMITTER_DATE=DATE, **(env or {}))
    return subprocess.run(["git"] + list(words), cwd=repo, env=environment, check=True,
                          capture_output=True).stdout.decode()


def write(repo, name, data):
    wr.write_file(repo, name, data)


def make_repository(repo):
    """Two commits, tagged v1 and v2: an edited, an added, a removed and a
    renamed file, a binary, a CRLF text, a Japanese name, a file made
    executable, a link whose target changes and a submodule at another
    commit."""
    os.makedirs(repo)
    git(repo, "init", "-q", "-b", "main", ".")
    write(repo, "src/a.txt", b"one\ntwo\nthree\n")
    write(repo, "src/name1.txt", b"renamed, not edited\n")
    write(repo, "src/edited1.txt", b"".join(b"line %d\n" % i for i in range(1, 11)))
    write(repo, "src/far1.txt", b"".join(b"far %d\n" % i for i in range(1, 11)))
    write(repo, "docs/same.txt", b"kept\n")
    write(repo, "old.txt", b"gone\n")
    write(repo, "b.bin", b"\x00\x01binary")
    write(repo, "crlf.txt", b"x\r\ny\r\n")
    write(repo, "日本語.txt", "変更前\n".encode())
    write(repo, "run.sh", b"echo run\n")
    os.symlink("src/a.txt", os.path.join(repo, "link"))
    git(repo, "add", "-A")
    git(repo, "update-index", "--add", "--cacheinfo", "160000,%s,sub" % SUB_BEFORE)
    git(repo, "commit", "-q", "-m", "one")
    git(repo, "tag", "v1")
    write(repo, "src/a.txt", b"one\nTWO\nthree\nfour\n")
    os.rename(os.path.join(repo, "src/name1.txt"), os.path.join(repo, "src/name2.txt"))
    # Renamed and edited: 6 of 10 lines kept (60%); 4 of 10 (two rows).
    os.remove(os.path.join(repo, "src/edited1.txt"))
    write(repo, "docs/edited2.txt", b"".join(b"line %d\n" % i for i in range(1, 7)) +
          b"".join(b"LINE %d\n" % i for i in range(7, 11)))
    os.remove(os.path.join(repo, "src/far1.txt"))
    write(repo, "src/far2.txt", b"".join(b"far %d\n" % i for i in range(1, 5)) +
          b"".join(b"FAR %d\n" % i for i in range(5, 11)))
    os.remove(os.path.join(repo, "old.txt"))
    write(repo, "new.txt", b"added\n")
    write(repo, "added/in/folder.txt", b"new folder\n")
    write(repo, "b.bin", b"\x00\x02binary")
    write(repo, "crlf.txt", b"x\r\nz\r\n")
    write(repo, "日本語.txt", "変更後\n".encode())
    os.chmod(os.path.join(repo, "run.sh"), 0o755)
    os.remove(os.path.join(repo, "link"))
    os.symlink("docs/same.txt", os.path.join(repo, "link"))
    git(repo, "add", "-A")
    git(repo, "update-index", "--add", "--cacheinfo", "160000,%s,sub" % SUB_AFTER)
    git(repo, "commit", "-q", "-m", "two")
    git(repo, "tag", "v2")
    # As a checkout leaves a submodule that is not set up: an empty folder.
    os.mkdir(os.path.join(repo, "sub"))


def record(wb):
    """The record sheet: its labels, its column names and its rows."""
    ws = wb["files"]
    rows = [[c.value for c in row] for row in ws.iter_rows()]
    return {rows[i][0]: rows[i][1] for i in range(5)}, rows[6], rows[7:]


class GitTest(wr.OwnFolder, unittest.TestCase):
    prefix = "vantrel-e2e-git-"

    def setUp(self):
        super().setUp()
        self.repo = os.path.join(self.dir, "repo")
        make_repository(self.repo)
        self.ids = {tag: git(self.repo, "rev-parse", tag).strip() for tag in ("v1", "v2")}
        self.short = {tag: git(self.repo, "rev-parse", "--short", tag).strip()
                      for tag in ("v1", "v2")}

    def run_in_repo(self, args, cwd=None, env=None):
        environment = wr.environment(self.tmp)
        environment.update(env or {})
        return subprocess.run([wr.BIN] + args, cwd=cwd or self.repo, env=environment,
                              capture_output=True, timeout=600)

    def git_report(self, args, name="git.xlsx"):
        out = os.path.join(self.dir, name)
        result = self.run_in_repo(["-o", out] + args)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        return out

    def checkouts(self):
        left, right = os.path.join(self.dir, "wl"), os.path.join(self.dir, "wr")
        git(self.repo, "worktree", "add", "-q", "--detach", left, "v1")
        git(self.repo, "worktree", "add", "-q", "--detach", right, "v2")
        return left, right

    def test_report_equals_the_checkouts_report(self):
        # The git mode shows the files on one side only as -N does and
        # pairs renamed files as -M does.
        git_out = self.git_report(["--git", "v1", "v2"])
        left, right = self.checkouts()
        folder_out = os.path.join(self.dir, "folders.xlsx")
        result = wr.run(["-N", "-M", left, right, "-o", folder_out], self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        g, f = openpyxl.load_workbook(git_out), openpyxl.load_workbook(folder_out)
        tops = ["%s:/" % self.short["v1"], "%s:/" % self.short["v2"]]
        # Links, submodules and modes are what only the trees have: a
        # checkout's link is followed, its submodule an empty folder.
        own = {"link", "sub", "run.sh"}
        git_rows = {entry_name(d, e, tops): rest for d, e, rest in table(g.worksheets[0])}
        folder_rows = {entry_name(d, e, [left + "/", right + "/"]): rest
                       for d, e, rest in table(f.worksheets[0])}
        self.assertEqual(set(git_rows) - set(folder_rows), {"sub"})
        self.assertEqual({k: v for k, v in git_rows.items() if k not in own},
                         {k: v for k, v in folder_rows.items() if k not in own})
        # The same detail sheets, cell for cell, but the two paths in I1 and
        # K1 (and the link's own sheet).
        link_sheet = git_rows["link"][0]
        self.assertEqual(g.sheetnames, f.sheetnames)
        for title in g.sheetnames[1:-1]:
            if title == link_sheet:
                continue
            gv = [[c.value for c in row] for row in g[title].iter_rows()]
            fv = [[c.value for c in row] for row in f[title].iter_rows()]
            for values in (gv, fv):
                values[0][8] = values[0][10] = None
            self.assertEqual(gv, fv, title)
        # The record: the same sizes and digests for the same entries, its
        # roots the commits, paths in the tree and each side's object id.
        (labels, columns, rows), (_, _, folder_records) = record(g), record(f)
        self.assertEqual(labels["left_root"], "git:%s@%s" % (self.repo, self.ids["v1"]))
        self.assertEqual(labels["right_root"], "git:%s@%s" % (self.repo, self.ids["v2"]))
        self.assertEqual(columns[11:], ["left_object", "right_object"])
        by_path = {}
        for row in folder_records:
            path = row[1][len(left) + 1:]
            by_path[path] = (row[2], row[4], row[5], row[7], row[9], row[10])
        for row in rows:
            path = row[1] if row[1] else row[6]
            if path in own - {"run.sh"}:
                continue
            self.assertEqual((row[2], row[4], row[5], row[7], row[9], row[10]), by_path[path],
                             path)
            # Each side by its own path: a renamed file's differ.
            for side, column, side_path in (("v1", 11, row[1]), ("v2", 12, row[6])):
                if row[column]:
                    self.assertEqual(row[column], git(self.repo, "rev-parse",
                                                      "%s:%s" % (side, side_path)).strip())
        # What only the trees have.
        ws = g.worksheets[0]
        self.assertEqual(ws["D5"].value, "v1 (%s, 2026-12-01 10:00 +0900)" % self.short["v1"])
        self.assertEqual(ws["D6"].value, "v2 (%s, 2026-12-01 10:00 +0900)" % self.short["v2"])
        self.assertEqual(git_rows["sub"][1:],
                         ("あり", 0, "-", "-", "submodule: %s → %s" % (SUB_BEFORE, SUB_AFTER)))
        self.assertEqual(git_rows["run.sh"][1:],
                         ("なし", 0, "-", "-", "ファイルモードだけが変わりました (100644 → 100755)"))
        link = g[link_sheet]
        self.assertEqual([link.cell(3, c).value for c in (4, 9, 11)],
                         ["x", "src/a.txt", "docs/same.txt"])
        # An added file in a new folder: its lines on the right, each an "x".
        added = g[git_rows["added/in/folder.txt"][0]]
        self.assertEqual([[added.cell(r, c).value for c in (4, 9, 11)] for r in (1, 3)],
                         [["差分有無", "存在しない", tops[1] + "added/in/folder.txt"],
                          ["x", None, "new folder"]])
        # Renamed files: one row where the new name stands, as git pairs
        # them; below the threshold, a removal and an addition.
        self.assertEqual(git_rows["src/name1.txt"][1:],
                         ("なし", 0, "-", "-", "名前変更: src/name1.txt → src/name2.txt (100%)"))
        renamed = {(d, e): rest for d, e, rest in table(g.worksheets[0])}[
            (tops[0] + "src/edited1.txt", tops[1] + "docs/edited2.txt")]
        self.assertEqual(renamed[1:3], ('=IF(H# <> 0, "あり", "なし")',
                                        "=COUNTIF('%s'!D:D, \"x\")" % renamed[0]))
        self.assertEqual(renamed[5], "名前変更: src/edited1.txt → docs/edited2.txt (60%)")
        names = [entry_name(d, e, tops) for d, e, _ in table(g.worksheets[0])]
        self.assertNotIn("docs/edited2.txt", names)
        self.assertIn("src/far1.txt", names)
        self.assertIn("src/far2.txt", names)
        status = git(self.repo, "diff", "--name-status", "-M", "v1", "v2")
        # git pairs the same files (its share counts bytes, not lines).
        self.assertRegex(status, r"\nR0[5-6]\d\tsrc/edited1.txt\tdocs/edited2.txt\n")
        self.assertIn("\nD\tsrc/far1.txt\nA\tsrc/far2.txt\n", status)
        # --no-new-file: names only, as before.
        names_only = openpyxl.load_workbook(self.git_report(
            ["--git", "v1", "v2", "--no-new-file", "--no-renames"], "names.xlsx"))
        rows = {entry_name(d, e, tops): rest for d, e, rest in table(names_only.worksheets[0])}
        self.assertEqual([rows[name][:2] for name in ("added", "new.txt", "old.txt")],
                         [("-", "-")] * 3)
        self.assertNotIn("added/in/folder.txt", rows)

    def test_working_tree_as_the_right_side(self):
        # A clean working tree at v2 reads as v2 itself, but for its names.
        tops = ["%s:/" % self.short["v1"], "%s:/" % self.short["v2"], self.repo + "/"]
        against_v2 = {entry_name(d, e, tops): rest for d, e, rest in table(
            openpyxl.load_workbook(self.git_report(["--git", "v1", "v2"])).worksheets[0])}
        work = openpyxl.load_workbook(self.git_report(["--git", "v1"], "work.xlsx"))
        self.assertEqual(work.worksheets[0]["D6"].value, self.repo)
        # (A mode is a commit's: the working tree's files have none here.)
        del against_v2["run.sh"]
        self.assertEqual({entry_name(d, e, tops): rest for d, e, rest in table(work.worksheets[0])
                          if entry_name(d, e, tops) != "run.sh"}, against_v2)
        # Edited, deleted and untracked files; the report itself, written
        # into the working tree, is no entry of it.
        wr.write_file(self.repo, "docs/same.txt", b"edited in the working tree\n")
        os.remove(os.path.join(self.repo, "new.txt"))
        wr.write_file(self.repo, "untracked.txt", b"not added\n")
        for args, untracked in ((["--git", "v2"], False), (["--git", "v2", "--untracked"], True)):
            with self.subTest(args):
                for name in os.listdir(self.repo):
                    if name.endswith(".xlsx"):
                        os.remove(os.path.join(self.repo, name))
                result = self.run_in_repo(args)
                self.assertEqual(result.returncode, 0, result.stderr)
                [made] = [n for n in os.listdir(self.repo) if n.endswith(".xlsx")]
                wb = openpyxl.load_workbook(os.path.join(self.repo, made))
                rows = {entry_name(d, e, tops): rest for d, e, rest in table(wb.worksheets[0])}
                changed = {k: v[1] for k, v in rows.items() if v[1] != "なし"}
                # Gone from the working tree: its lines on the left.
                self.assertTrue(changed["new.txt"].startswith("=IF(H#"))
                self.assertTrue(changed["docs/same.txt"].startswith("=IF(H#"))
                self.assertEqual("untracked.txt" in changed, untracked)
                self.assertNotIn(made, rows)
                self.assertEqual(set(changed) - {"untracked.txt"},
                                 {"new.txt", "docs/same.txt"})
                result = self.run_in_repo(["--verify", os.path.join(self.repo, made)])
                self.assertEqual((result.returncode, result.stdout), (0, b""))

    def test_a_file_that_became_a_link_has_changed(self):
        # v3: the link becomes a file of its own text, a file a link whose
        # text is the file's bytes: nothing but the kind changed.
        os.remove(os.path.join(self.repo, "link"))
        write(self.repo, "link", b"docs/same.txt")
        write(self.repo, "to-link", b"docs/same.txt")
        git(self.repo, "add", "-A")
        git(self.repo, "commit", "-q", "-m", "three")
        git(self.repo, "tag", "v3")
        os.remove(os.path.join(self.repo, "to-link"))
        os.symlink("docs/same.txt", os.path.join(self.repo, "to-link"))
        git(self.repo, "add", "-A")
        git(self.repo, "commit", "-q", "-m", "four")
        git(self.repo, "tag", "v4")
        short = {tag: git(self.repo, "rev-parse", "--short", tag).strip()
                 for tag in ("v2", "v3", "v4")}
        to_link, to_file = "種類が変わりました (ファイル → シンボリックリンク)", \
            "種類が変わりました (シンボリックリンク → ファイル)"
        # Against the working tree: the link made a file again, unstaged.
        os.remove(os.path.join(self.repo, "to-link"))
        write(self.repo, "to-link", b"docs/same.txt")
        same = ("なし", None)
        cases = [
            # revisions, the rows of "link" and "to-link" (verdict, note)
            (["v2", "v3"], {"link": ("あり", to_file)}),
            (["v3", "v4"], {"link": same, "to-link": ("あり", to_link)}),
            (["v3"], {"link": same, "to-link": same}),  # the file is back, as at v3
            (["v4"], {"link": same, "to-link": ("あり", to_file)}),
            # Where git writes links as files, such a file is the link.
            (["v4", "core.symlinks=false"], {"link": same, "to-link": same}),
        ]
        tops = ["%s:/" % s for s in short.values()] + [self.repo + "/"]
        for revisions, expected in cases:
            with self.subTest(revisions):
                if revisions[-1] == "core.symlinks=false":
                    git(self.repo, "config", "core.symlinks", "false")
                    revisions = revisions[:-1]
                out = self.git_report(["--git"] + revisions, "kinds.xlsx")
                rows = {entry_name(d, e, tops): rest
                        for d, e, rest in table(openpyxl.load_workbook(out).worksheets[0])}
                self.assertEqual({k: (v[1], v[5]) for k, v in rows.items() if k in expected},
                                 expected)
                result = self.run_in_repo(["--verify", out])
                self.assertEqual((result.returncode, result.stdout), (0, b""))

    def test_verify_against_the_repository_and_two_folders(self):
        out = self.git_report(["--git", "v1", "v2"])
        left, right = self.checkouts()
        for args in ([out], [out, left, right]):
            result = self.run_in_repo(["--verify"] + args)
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""), args)
        wr.write_file(right, "new.txt", b"edited after the report\n")
        result = self.run_in_repo(["--verify", out, left, right])
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"changed: %s:/new.txt (right changed)" % self.short["v2"].encode(),
                      result.stdout)
        # A record whose path in the tree would lead out of the folder given
        # (a crafted commit may hold such a name): damaged, never joined,
        # even where the file outside holds the recorded bytes.
        wr.write_file(self.dir, "outside.txt", b"added\n")
        book = openpyxl.load_workbook(out)
        ws = book["files"]
        [row] = [r for r in range(8, ws.max_row + 1) if ws.cell(r, 7).value == "new.txt"]
        for path in ("../outside.txt", "./new.txt", "src//x", "/etc/passwd"):
            with self.subTest(path):
                ws.cell(row, 7).value = path
                crafted = os.path.join(self.dir, "crafted.xlsx")
                book.save(crafted)
                result = self.run_in_repo(["--verify", crafted, left, right])
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(b"damaged: %s:/new.txt (right damaged)" % self.short["v2"].encode(),
                              result.stdout)
        # A repository that no longer holds the commit.
        moved = self.repo + "-moved"
        os.rename(self.repo, moved)
        result = self.run_in_repo(["--verify", out], cwd=self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"cannot be opened", result.stderr)

    def test_marks_carry_by_the_path_in_the_tree(self):
        first = openpyxl.load_workbook(self.git_report(["--git", "v1", "v2"]))
        tops = ["%s:/" % self.short[tag] for tag in ("v1", "v2")]
        rows = {entry_name(d, e, tops): rest for d, e, rest in table(first.worksheets[0])}
        sheet = rows["src/a.txt"][0]
        first[sheet]["B4"] = "checked"
        marked = os.path.join(self.dir, "marked.xlsx")
        first.save(marked)
        # The same commits named otherwise, and the working tree at v2.
        for args in (["--git", "v1~0", "main"], ["--git", "v1"]):
            again = openpyxl.load_workbook(
                self.git_report(args + ["--carry", marked], "again.xlsx"))
            self.assertEqual(again[sheet]["B4"].value, "checked", args)

    def test_paths_after_dashes_and_another_folder(self):
        # As for `git -C DIR`: the paths are read from DIR.
        out = self.git_report(["-C", os.path.join(self.repo, "docs"), "--git", "v1", "v2", "--",
                               "../src", "../b.bin"])
        ws = openpyxl.load_workbook(out).worksheets[0]
        names = [d if d != "存在しない" else e for d, e, _ in table(ws)]
        top1, top2 = "%s:/" % self.short["v1"], "%s:/" % self.short["v2"]
        # A renamed file is one row, named by its old path in D; one whose new
        # name lies outside the paths is a removal.
        self.assertEqual(names, [top1 + "b.bin", top1 + "src/a.txt", top1 + "src/edited1.txt",
                                 top1 + "src/far1.txt", top2 + "src/far2.txt",
                                 top1 + "src/name1.txt"])

    def test_paths_are_read_as_git_reads_them(self):
        # v3: two folders more, one holding a .md file below another folder.
        write(self.repo, "extra/deep/x.md", b"x\n")
        write(self.repo, "extra2/y.txt", b"y\n")
        git(self.repo, "add", "extra", "extra2")
        git(self.repo, "commit", "-q", "-m", "three")
        git(self.repo, "tag", "v3")
        self.short["v3"] = git(self.repo, "rev-parse", "--short", "v3").strip()
        os.symlink(self.repo, os.path.join(self.dir, "repo-link"))
        v1_v2 = ["--git", "v1", "v2", "--"]
        src = os.path.join(self.repo, "src")
        # The rows of v1 and v2's text files (a renamed one by its old name),
        # and of v2's against the working tree at v3.
        texts = {"src/a.txt", "src/name1.txt", "src/edited1.txt", "src/far1.txt", "src/far2.txt",
                 "docs/same.txt", "old.txt", "new.txt", "added/in/folder.txt", "crlf.txt",
                 "日本語.txt"}
        work_texts = {"src/a.txt", "src/name2.txt", "docs/edited2.txt", "src/far2.txt",
                      "docs/same.txt", "new.txt", "added/in/folder.txt", "crlf.txt", "日本語.txt",
                      "extra2/y.txt"}
        in_src = {"src/a.txt", "src/name1.txt", "src/edited1.txt", "src/far1.txt", "src/far2.txt"}
        cases = [
            # name, arguments, folder, environment, entries of the report
            ("relative to a subfolder", v1_v2 + ["a.txt", "../b.bin"], src, {},
             {"src/a.txt", "b.bin"}),
            ("relative to -C's folder, from outside",
             ["-C", "repo/docs"] + v1_v2 + ["same.txt", "../src/a.txt"], self.dir, {},
             {"docs/same.txt", "src/a.txt"}),
            ("relative to -C's folder, reached through a link",
             ["-C", "repo-link/docs"] + v1_v2 + ["same.txt", "../src/a.txt"], self.dir, {},
             {"docs/same.txt", "src/a.txt"}),
            ("a wildcard matches at any depth", v1_v2 + ["*.txt"], None, {}, texts),
            ("a wildcard from a subfolder", v1_v2 + ["*1.txt"], src, {},
             {"src/name1.txt", "src/edited1.txt", "src/far1.txt"}),
            ("a wildcard against the working tree", ["--git", "v2", "--", "*.txt"], None, {},
             work_texts),
            # A folder on one side only, named only, is kept when a path
            # below it matches.
            ("a wildcard keeps a folder of one side by what it holds",
             ["--git", "v2", "v3", "--no-new-file", "--no-renames", "--", "*.md"], None, {},
             {"extra"}),
            # From outside the working tree, paths start at its top, as in git.
            ("GIT_DIR and GIT_WORK_TREE, from outside", ["--git", "v1", "--", "src"],
             self.dir, {"GIT_DIR": "repo/.git", "GIT_WORK_TREE": "repo"}, in_src),
            ("GIT_DIR and GIT_WORK_TREE after -C", ["-C", "repo/src", "--git", "v1", "--", "."],
             self.dir, {"GIT_DIR": "../.git", "GIT_WORK_TREE": ".."}, in_src),
        ]
        tops = ["%s:/" % self.short[v] for v in ("v1", "v2", "v3")] + [self.repo + "/"]
        for name, args, cwd, env, entries in cases:
            with self.subTest(name):
                out = os.path.join(self.dir, "paths.xlsx")
                result = self.run_in_repo(["-o", out] + args, cwd=cwd, env=env)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                rows = table(openpyxl.load_workbook(out).worksheets[0])
                self.assertEqual({entry_name(d, e, tops) for d, e, _ in rows}, entries)

    def test_git_dir_alone_makes_the_current_folder_the_working_tree(self):
        # As git takes it (a hook runs with GIT_DIR set): the folder it runs
        # in is the top of the working tree.
        for cwd, git_dir in ((self.repo, ".git"), (os.path.join(self.repo, "src"), "../.git")):
            with self.subTest(cwd):
                out = os.path.join(self.dir, "hook.xlsx")
                result = self.run_in_repo(["-o", out, "--git", "v2"], cwd=cwd,
                                          env={"GIT_DIR": git_dir})
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(openpyxl.load_workbook(out).worksheets[0]["D6"].value, cwd)

    def test_errors_write_nothing(self):
        outside = tempfile.mkdtemp(dir=self.dir)
        linked = os.path.join(self.dir, "linked")
        git(self.repo, "worktree", "add", "-q", "--detach", linked, "v2")
        ceiling = {"GIT_CEILING_DIRECTORIES": self.dir}
        cases = [
            # name, arguments, folder, status, words said
            ("no repository", ["--git", "v1", "v2"], outside, 2, b"not a git repository"),
            ("a path that matches nothing", ["--git", "v1", "v2", "--", "src", "nothing*"], None,
             2, b"pathspec 'nothing*' did not match any file"),
            ("a path only untracked", ["--git", "v2", "--", "src/untracked.txt"], None, 2,
             b"pathspec 'src/untracked.txt' did not match any file"),
            ("a revision naming a tree", ["--git", "v1:src", "v2"], None, 2,
             b"v1:src names a tree, not a commit"),
            ("a revision naming a file", ["--git", "v1", "v2:src/a.txt"], None, 2,
             b"v2:src/a.txt names a file, not a commit"),
            ("no earlier branch", ["--git", "@{-1}"], None, 2,
             b"unknown revision @{-1}: HEAD's reflog names no such earlier branch"),
            ("GIT_DIR that is no git folder", ["--git", "v1", "v2"], None, 2,
             b"not a git repository", {"GIT_DIR": "src"}),
            ("unknown revision", ["--git", "v1", "v9"], None, 2, b"unknown revision v9"),
            ("a path outside", ["--git", "v1", "v2", "--", outside], None, 2,
             b"lies outside the repository"),
            ("paths as words", ["--git", "v1", "src"], None, 2, b"unknown revision src"),
            ("into the git folder", ["--git", "v1", "v2", "-o",
                                     os.path.join(self.repo, ".git", "r.xlsx")], None, 1,
             b"inside the repository's git folder"),
            # From a linked worktree, the git folder all worktrees share.
            ("into the shared git folder", ["--git", "v1", "v2", "-o",
                                            os.path.join(self.repo, ".git", "r.xlsx")], linked, 1,
             b"inside the repository's git folder"),
            # A file the comparison reads is never replaced by the report.
            ("over a file of the working tree", ["--git", "v1", "-o",
                                                 os.path.join(self.repo, "src", "a.txt")],
             None, 1, b"inside a compared folder"),
        ]
        wr.write_file(self.repo, "src/untracked.txt", b"not added\n")
        for name, args, cwd, status, words, *env in cases:
            with self.subTest(name):
                before = set(os.listdir(cwd or self.repo))
                result = self.run_in_repo(args, cwd=cwd, env=dict(ceiling, **(env or [{}])[0]))
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(words, result.stderr)
                self.assertEqual(set(os.listdir(cwd or self.repo)), before)
                self.assertFalse(os.path.exists(os.path.join(self.repo, ".git", "r.xlsx")))
                with open(os.path.join(self.repo, "src", "a.txt"), "rb") as f:
                    self.assertEqual(f.read(), b"one\nTWO\nthree\nfour\n")

    def test_default_report_goes_into_the_current_folder(self):
        result = self.run_in_repo(["--git", "v1", "v2"], cwd=os.path.join(self.repo, "src"))
        self.assertEqual(result.returncode, 0, result.stderr)
        made = [n for n in os.listdir(os.path.join(self.repo, "src")) if n.endswith(".xlsx")]
        self.assertEqual(len(made), 1)
        with zipfile.ZipFile(os.path.join(self.repo, "src", made[0])) as z:
            self.assertIsNone(z.testzip())


if __name__ == "__main__":
    unittest.main()
