"""The program built on the recording file system, with one file operation failing.

For every kind of operation the seam has (read off files/recording_file_system.cpp, so a new
kind is covered the day it is added) and every job, the first few calls of that kind are
failed in turn through ZEM56_FAIL_AT. Each run must end whole: either it succeeds with the
output of the clean run, or it ends with status 1 or 2, one line on standard error and the
existing FILE as it was. Every kind must be met by at least one failing run, unless it is
listed below as one the jobs answer without failing.

    ZEM56_INJECTED_PROGRAM=build-faults/zem56 python3 faults/injected_program_test.py
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = os.environ.get("ZEM56_INJECTED_PROGRAM", os.path.join(ROOT, "build-faults", "zem56"))
CALLS_TRIED = 8
OLD = b"the file as it was\n"

# Kinds whose failure the jobs answer another way, so no run of theirs fails; each with why.
ANSWERED = {
    "seek": "only in cutting a failed output back to its last whole line",
    "truncate": "only in cutting a failed output back to its last whole line, and in giving "
                "back the blocks taken ahead past a finished output's end",
    "reserve": "only takes blocks ahead of the writes, which take them as they go without",
    "set blocking": "only a pipe or a FIFO reads otherwise; a regular file reads the same",
    "unlink": "only removes a temporary file after another failure",
    "name limit": "an unknown limit is taken as the system's usual one",
    "list folder": "no other spelling of the data set's names is found; the exact ones stand",
}

# The jobs, each writing FILE (an existing file, also reached through LINK to it or HERE, a
# link to its folder) or standard output.
JOBS = {
    "subset to FILE": ["subset", "-c", "all", "-y", "all", "-v", "all", "-o", "FILE"],
    "subset table to FILE": ["subset", "-c", "all", "-y", "all", "-v", "all", "--format",
                             "csv", "-o", "FILE"],
    "subset to standard output": ["subset", "-c", "all", "-y", "all", "-v", "all"],
    "convert to FILE": ["convert", "zem56.asc", "-o", "FILE"],
    "convert table to FILE": ["convert", "--format", "tsv", "zem56.asc", "-o", "FILE"],
    "convert through a link": ["convert", "zem56.asc", "-o", "LINK"],
    "convert through a linked folder": ["convert", "zem56.asc", "-o", "HERE/FILE"],
    "list": ["list", "countries"],
}


def kinds_of_the_seam():
    with open(os.path.join(ROOT, "files", "recording_file_system.cpp"), encoding="utf-8") as f:
        source = f.read()
    names = source[source.index("const char* NameOf("):]
    names = names[:names.index("\n}\n")]
    return re.findall(r'return "([^"]+)";', names)


class InjectedProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(PROGRAM, os.X_OK):
            raise unittest.SkipTest(f"no fault-injection build at {PROGRAM}: "
                                    "run faults/injected_run.sh")
        cls.folder = tempfile.mkdtemp(prefix="zem56-injected-")
        for name in ("ZEM56.IDX", "zem56.asc"):
            shutil.copy(os.path.join(ROOT, "sample", name), cls.folder)
        os.symlink("FILE", os.path.join(cls.folder, "LINK"))
        os.symlink(".", os.path.join(cls.folder, "HERE"))
        cls.clean = {job: cls.run_job(args, None) for job, args in JOBS.items()}
        for job, (status, _, _, _) in cls.clean.items():
            assert status == 0, f"{job} fails without a fault"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def run_job(cls, args, fail_at):
        target = os.path.join(cls.folder, "FILE")
        with open(target, "wb") as f:
            f.write(OLD)
        env = dict(os.environ, LC_ALL="C")
        env.pop("ZEM56_FAIL_AT", None)
        if fail_at:
            env["ZEM56_FAIL_AT"] = fail_at
        run = subprocess.run([PROGRAM] + args, cwd=cls.folder, env=env, capture_output=True,
                             stdin=subprocess.DEVNULL, timeout=30)
        with open(target, "rb") as f:
            written = f.read()
        left = [n for n in os.listdir(cls.folder) if n.startswith(("FILE.", "LINK."))]
        for name in left:
            os.remove(os.path.join(cls.folder, name))
        return run.returncode, run.stdout + written, run.stderr, left

    def test_the_seam_is_read(self):
        self.assertIn("write", kinds_of_the_seam())
        self.assertIn("open", kinds_of_the_seam())

    def test_every_failure_ends_whole_and_every_kind_is_met(self):
        unmet = []
        for kind in kinds_of_the_seam():
            failed = 0
            for job, args in JOBS.items():
                for n in range(1, CALLS_TRIED + 1):
                    with self.subTest(kind=kind, job=job, call=n):
                        status, output, errors, left = self.run_job(args, f"{kind}:{n}")
                        self.assertEqual(left, [], "a temporary file was left")
                        if status == 0:
                            self.assertEqual(output, self.clean[job][1])
                            continue
                        failed += 1
                        self.assertIn(status, (1, 2))
                        self.assertEqual(errors.count(b"\n"), 1, errors)
                        self.assertTrue(errors.startswith(b"zem56"), errors)
                        if any(arg in ("FILE", "LINK", "HERE/FILE") for arg in args):
                            self.assertEqual(output, OLD, "FILE changed by a failed run")
            if failed == 0 and kind not in ANSWERED:
                unmet.append(kind)
            if failed > 0 and kind in ANSWERED:
                unmet.append(f"{kind} (listed as answered, yet a run failed)")
        self.assertEqual(unmet, [], "kinds of the seam no failing run meets, and not listed")

    def test_a_failed_write_is_reported_as_the_disk_being_full(self):
        status, output, errors, _ = self.run_job(JOBS["convert to FILE"], "write:1")
        self.assertEqual(status, 1)
        self.assertEqual(output, OLD)
        self.assertIn(b"No space left on device", errors)


if __name__ == "__main__":
    unittest.main()
