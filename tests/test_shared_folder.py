"""End-to-end tests of a machine shared with other users: the real binary run
as the superuser (and as nobody) next to links and files that nobody planted
in a sticky folder that everyone may write to, and the log kept apart."""

import os
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

import workbook_reader as wr

NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
NOT_SAVED = "e: 指定されたファイルに保存できませんでした: %s (%s)\n"


class SharedFolderTest(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("plants files as another user: needs the superuser")
        probe = subprocess.run(NOBODY + ["test", "-x", wr.BIN], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("cannot run %s as nobody through setpriv" % wr.BIN)
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-shared-")
        os.chmod(self.dir, 0o755)
        # The superuser's own folders: its temporary folder and state folder,
        # and a folder that only it may write to.
        self.tmp = os.path.join(self.dir, "tmp")
        self.private = os.path.join(self.dir, "private")
        for folder in (self.tmp, self.private):
            os.mkdir(folder, 0o755)
        # The shared folder, like /tmp.
        self.shared = os.path.join(self.dir, "shared")
        os.mkdir(self.shared)
        os.chmod(self.shared, 0o1777)
        self.left = wr.write_file(self.dir, "left.txt", b"same\nleft\n")
        self.right = wr.write_file(self.dir, "right.txt", b"same\nright\n")
        self.victim = wr.write_file(self.private, "victim", b"the superuser's own file\n")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def as_nobody(self, *words):
        subprocess.run(NOBODY + list(words), check=True)

    def run_root(self, target, tmpdir=None, state=None):
        return subprocess.run([wr.BIN, self.left, self.right, "-o", target],
                              env=wr.environment(tmpdir or self.tmp, state), capture_output=True,
                              timeout=120, preexec_fn=lambda: os.umask(0o022))

    def assert_refused(self, result, target, why, state=None):
        self.assertEqual((result.returncode, result.stdout, result.stderr.decode()),
                         (1, b"", NOT_SAVED % (target, why)))
        messages = wr.messages(state or self.tmp)
        self.assertIn("e, Not saving the report to %s: %s" % (target, why), messages)
        self.assertEqual(messages[-1], "e, 指定されたファイル（%s）に保存できませんでした" % target)

    def test_links_that_another_user_planted_are_not_followed(self):
        # Each link is nobody's, in the shared folder: to a file of the
        # superuser's, to a name in a folder only it may write to, and to
        # that folder with the report's name below the link.
        cases = [
            ("report.xlsx", self.victim, "report.xlsx"),
            ("dangling.xlsx", os.path.join(self.private, "new.xlsx"), "dangling.xlsx"),
            ("folder", self.private, "folder/report.xlsx"),
        ]
        for link, leads_to, target_name in cases:
            with self.subTest(link=link):
                self.as_nobody("ln", "-s", leads_to, os.path.join(self.shared, link))
                target = os.path.join(self.shared, target_name)
                result = self.run_root(target)
                self.assert_refused(result, target,
                                     "it leads through another user's link in a shared folder: "
                                     + os.path.join(self.shared, link))
        self.assertEqual(sorted(os.listdir(self.private)), ["victim"])
        with open(self.victim, "rb") as f:
            self.assertEqual(f.read(), b"the superuser's own file\n")
        self.assertEqual(sorted(os.listdir(self.shared)), ["dangling.xlsx", "folder", "report.xlsx"])

    def test_files_of_another_user_in_a_shared_folder(self):
        # A file that nobody planted, open to everyone, is left alone.
        planted = os.path.join(self.shared, "planted.xlsx")
        self.as_nobody("sh", "-c", "umask 0; printf planted > '%s'" % planted)
        result = self.run_root(planted)
        self.assert_refused(result, planted, "it belongs to another user in a shared folder")
        with open(planted, "rb") as f:
            self.assertEqual(f.read(), b"planted")
        self.assertEqual(stat.S_IMODE(os.lstat(planted).st_mode), 0o666)

        # The superuser's own file and own link there are used as elsewhere:
        # the file is replaced keeping its bits, the link written through.
        own = os.path.join(self.shared, "own.xlsx")
        with open(own, "wb") as f:
            f.write(b"an earlier report")
        os.chmod(own, 0o600)
        own_link = os.path.join(self.shared, "latest.xlsx")
        os.symlink(own, own_link)
        for target in (own, own_link):
            with self.subTest(target=target):
                result = self.run_root(target)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(wr.load(own).sheetnames, ["vantrel", "sh001", "files"])
                self.assertEqual(stat.S_IMODE(os.lstat(own).st_mode), 0o600)
        self.assertTrue(os.path.islink(own_link))

        # Another user's file outside a shared folder is replaced, but its
        # bits are not passed on: the report is the superuser's, 0644.
        given = os.path.join(self.private, "given.xlsx")
        with open(given, "wb") as f:
            f.write(b"nobody's")
        os.chown(given, 65534, 65534)
        os.chmod(given, 0o666)
        result = self.run_root(given)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        st = os.lstat(given)
        self.assertEqual((st.st_uid, stat.S_IMODE(st.st_mode)), (0, 0o644))

    def test_a_file_the_user_could_not_write_is_refused(self):
        # Run as nobody: a report that nobody signed and made read-only, and
        # a file of the superuser's in a folder that nobody may write to.
        state = os.path.join(self.shared, "state")
        signed = os.path.join(self.shared, "signed.xlsx")
        self.as_nobody("sh", "-c", "printf signed > '%s' && chmod 444 '%s'" % (signed, signed))
        open_folder = os.path.join(self.dir, "open")
        os.mkdir(open_folder)
        os.chmod(open_folder, 0o777)
        roots = wr.write_file(open_folder, "roots.xlsx", b"the superuser's")
        os.chmod(roots, 0o644)
        for target in (signed, roots):
            with self.subTest(target=target):
                before = os.lstat(target)
                result = subprocess.run(NOBODY + [wr.BIN, self.left, self.right, "-o", target],
                                        env=wr.environment(self.shared, state),
                                        capture_output=True, timeout=120)
                self.assert_refused(result, target, "it is not writable: Permission denied", state)
                after = os.lstat(target)
                self.assertEqual((after.st_ino, after.st_mode, after.st_size),
                                 (before.st_ino, before.st_mode, before.st_size))
        self.assertEqual(sorted(os.listdir(open_folder)), ["roots.xlsx"])

    def test_the_log_is_private_to_each_user(self):
        # Both users share the temporary folder; each logs into a state
        # folder of its own, and nobody's link where the log once was is
        # not followed.
        self.as_nobody("ln", "-s", self.victim, os.path.join(self.shared, "vantrel.log"))
        root_state = os.path.join(self.tmp, "state")
        nobody_state = os.path.join(self.shared, "nobody")
        report = os.path.join(self.dir, "r.xlsx")
        result = self.run_root(report, tmpdir=self.shared, state=root_state)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        nobody_report = os.path.join(self.shared, "n.xlsx")
        result = subprocess.run(NOBODY + [wr.BIN, self.left, self.right, "-o", nobody_report],
                                env=wr.environment(self.shared, nobody_state),
                                capture_output=True, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        for state, owner in ((root_state, 0), (nobody_state, 65534)):
            folder = os.path.dirname(wr.log_path(state))
            for path, mode in ((state, 0o700), (os.path.dirname(folder), 0o700),
                               (folder, 0o700), (wr.log_path(state), 0o600)):
                st = os.lstat(path)
                self.assertEqual((st.st_uid, stat.S_IMODE(st.st_mode)), (owner, mode), path)
        self.assertEqual(wr.messages(root_state), ["-, --- start", "-, %s に保存しました" % report])
        self.assertEqual(wr.messages(nobody_state),
                         ["-, --- start", "-, %s に保存しました" % nobody_report])
        with open(self.victim, "rb") as f:
            self.assertEqual(f.read(), b"the superuser's own file\n")

        # A link at the log's own place is not followed either, and a log of
        # 2 GiB (sparse) rotates at once, unread.
        log = wr.log_path(root_state)
        os.remove(log)
        os.symlink(self.victim, log)
        self.assertEqual(self.run_root(report, state=root_state).returncode, 0)
        with open(self.victim, "rb") as f:
            self.assertEqual(f.read(), b"the superuser's own file\n")
        os.remove(log)
        subprocess.run(["truncate", "-s", "2G", log], check=True)
        start = time.monotonic()
        self.assertEqual(self.run_root(report, state=root_state).returncode, 0)
        self.assertLess(time.monotonic() - start, 5)
        self.assertEqual(os.path.getsize(wr.log_path(root_state, "vantrel_old.log")) >> 30, 2)
        self.assertEqual(wr.messages(root_state), ["-, %s に保存しました" % report])


if __name__ == "__main__":
    unittest.main()
