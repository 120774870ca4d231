"""End-to-end test of memory running out: the real binary under a range of
address-space caps, on one processor and on all it may use, on a folder pair
with sub-folders and detail sheets. Wherever memory runs out (the program's
own code, a worker thread, the workbook library, the hash), the run ends
with the report saved (status 0) or a failed save that says why (status 1),
never a crash, and leaves no temporary file, spill file or claimed name."""

import os
import resource
import shutil
import subprocess
import tempfile
import unittest

import workbook_reader as wr


class MemoryCapsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)
        for side in ("L", "R"):
            for folder in range(4):
                for number in range(25):
                    lines = "".join("row %d of %d/%d %s\n" % (i, folder, number,
                                                              side if i % 13 == 0 else "")
                                    for i in range(400))
                    wr.write_file(self.tmp, "%s/d%d/f%02d.txt" % (side, folder, number),
                                  lines.encode())
        self.out = os.path.join(self.tmp, "out")
        self.spill = os.path.join(self.tmp, "spill")
        os.mkdir(self.out)
        os.mkdir(self.spill)

    def run_capped(self, megabytes, one_processor):
        def cap():
            limit = megabytes << 20
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        command = [wr.BIN, "L", "R"]  # the report's name chosen next to L: a claimed name
        if one_processor:
            command = ["taskset", "-c", str(min(os.sched_getaffinity(0)))] + command
        return subprocess.run(command, cwd=self.tmp, env=wr.environment(self.spill, self.tmp),
                              preexec_fn=cap, capture_output=True, timeout=300)

    def test_memory_running_out_is_a_failed_save_or_none(self):
        outcomes = set()
        for one_processor in (True, False):
            for megabytes in range(30, 211, 12):
                with self.subTest(megabytes=megabytes, one_processor=one_processor):
                    result = self.run_capped(megabytes, one_processor)
                    stderr = result.stderr.decode(errors="replace")
                    if "error while loading shared libraries" in stderr:
                        continue  # too little even to start
                    self.assertIn(result.returncode, (0, 1), stderr)
                    outcomes.add(result.returncode)
                    if result.returncode == 1:
                        self.assertIn("out of memory", stderr)
                    left = [n for n in os.listdir(self.tmp) if n.startswith(".vantrel.tmp")]
                    reports = [n for n in os.listdir(self.tmp) if n.endswith(".xlsx")]
                    self.assertEqual(left, [])
                    self.assertEqual(os.listdir(self.spill), [])
                    self.assertEqual(len(reports), 1 if result.returncode == 0 else 0)
                    for name in reports:
                        os.remove(os.path.join(self.tmp, name))
        # The caps reach from too little to enough.
        self.assertEqual(outcomes, {0, 1})


if __name__ == "__main__":
    unittest.main()
