"""run.sh and test.sh in a stand-in clone: the two scripts and the scripts they source, copied
beside a small CMake project of its own, configured and built by the real cmake and ninja and
tested by the real ctest. Its "zem56" is a shell script that says whether it was started on a
terminal, and ends as the program does without one (status 1). A fake dpkg-query reports
every Debian package installed, so nothing is installed.

    python3 -m unittest -v run_scripts_test        (in scripts/)
"""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(HERE)
COPIED = ["run.sh", "test.sh", "scripts/require.sh", "scripts/build_folder.sh",
          "scripts/ctest_output.py"]

PROJECT = r"""cmake_minimum_required(VERSION 3.18)
project(stand_in LANGUAGES NONE)
# The options the scripts set, taken so that CMake has nothing to warn about.
set(taken "${ZEM56_WERROR}${ZEM56_BUILD_TESTS}${ZEM56_BUILD_BENCH}${ZEM56_SANITIZE}")
# Run on every build, as nothing tells when the copy is up to date.
add_custom_target(zem56 ALL
                  COMMAND sh -c "[ -z \"$FAKE_BUILD_FAILS\" ] && cp \"$0\" zem56"
                          ${CMAKE_SOURCE_DIR}/fake_zem56
                  VERBATIM)
enable_testing()
add_test(NAME stand_in COMMAND true)
"""
FAKE_ZEM56 = """#!/bin/sh
if [ -t 0 ] && [ -t 1 ]; then echo "stand-in zem56 on a terminal"; exit 0; fi
echo "stand-in zem56: standard input and output must be a terminal" >&2
exit 1
"""
FAKE_DPKG_QUERY = """#!/bin/sh
shift 2
for p in "$@"; do echo "$p installed"; done
"""
CACHE_ERROR = "CMakeCache.txt directory"
ANEW = "configuring it anew"
FILES_LINE = "the files you wrote are in"


class RunScriptsTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="zem56-run-scripts-")
        self.addCleanup(shutil.rmtree, self.scratch)
        self.bin = os.path.join(self.scratch, "bin")
        os.mkdir(self.bin)
        self.write(os.path.join(self.bin, "dpkg-query"), FAKE_DPKG_QUERY, executable=True)

    def write(self, path, text, executable=False):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        if executable:
            os.chmod(path, 0o755)

    def clone(self, name):
        """A stand-in clone: the scripts as they are in the repository, the small project,
        empty sample files."""
        clone = os.path.join(self.scratch, name)
        for path in COPIED:
            os.makedirs(os.path.dirname(os.path.join(clone, path)), exist_ok=True)
            shutil.copy2(os.path.join(REPOSITORY, path), os.path.join(clone, path))
        self.write(os.path.join(clone, "CMakeLists.txt"), PROJECT)
        self.write(os.path.join(clone, "fake_zem56"), FAKE_ZEM56, executable=True)
        for sample in ("ZEM56.IDX", "zem56.asc"):
            self.write(os.path.join(clone, "sample", sample), "")
        return clone

    def run_script(self, clone, script, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                   build_fails=False):
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                   FAKE_BUILD_FAILS="1" if build_fails else "")
        env.pop("ZEM56_SANITIZE", None)
        return subprocess.run([os.path.join(clone, script)], stdin=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, env=env, text=True, timeout=120)

    def test_a_moved_or_copied_clone_builds_anew(self):
        # (script, how the clone goes elsewhere, what the script's run shows when it worked)
        cases = [("test.sh", "moved", "tests passed"), ("test.sh", "copied", "tests passed"),
                 ("run.sh", "moved", "stand-in zem56"), ("run.sh", "copied", "stand-in zem56")]
        for script, how, worked in cases:
            with self.subTest(script=script, how=how):
                first = self.clone(f"{script}-{how}")
                done = self.run_script(first, script)
                self.assertIn(worked, done.stdout + done.stderr)
                self.assertNotIn(ANEW, done.stderr, "a fresh build folder is configured as it is")

                second = first + "-elsewhere"
                if how == "moved":
                    os.rename(first, second)
                else:
                    shutil.copytree(first, second, symlinks=True)
                done = self.run_script(second, script)
                self.assertNotIn(CACHE_ERROR, done.stderr)
                self.assertIn(ANEW, done.stderr)
                self.assertIn(worked, done.stdout + done.stderr)

                # Once configured anew, the build folder is used as it is; and the clone
                # copied from keeps its own.
                again = self.run_script(second, script)
                self.assertNotIn(ANEW, again.stderr)
                self.assertIn(worked, again.stdout + again.stderr)
                if how == "copied":
                    original = self.run_script(first, script)
                    self.assertNotIn(ANEW, original.stderr)
                    self.assertIn(worked, original.stdout + original.stderr)

    def test_run_without_a_terminal_says_so_first_and_names_no_files(self):
        # (standard input a terminal, standard output a terminal, what is said to be none)
        cases = [(False, False, "standard input and output are not a terminal"),
                 (False, True, "standard input is not a terminal"),
                 (True, False, "standard output is not a terminal"),
                 (True, True, None)]
        clone = self.clone("terminal")
        for input_terminal, output_terminal, said in cases:
            with self.subTest(stdin=input_terminal, stdout=output_terminal):
                controller, terminal = os.openpty()
                try:
                    done = self.run_script(
                        clone, "run.sh",
                        stdin=terminal if input_terminal else subprocess.DEVNULL,
                        stdout=terminal if output_terminal else subprocess.PIPE)
                    os.close(terminal)
                    shown = (done.stdout or "") + read_all(controller)
                finally:
                    os.close(controller)
                if said is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertNotIn("not a terminal", done.stderr)
                    self.assertIn("stand-in zem56 on a terminal", shown)
                    self.assertIn(FILES_LINE, shown)
                else:
                    self.assertEqual(done.returncode, 1, "the program's own status")
                    self.assertIn(said, done.stderr.splitlines()[0])
                    self.assertIn("must be a terminal", done.stderr)
                    self.assertNotIn(FILES_LINE, shown)
                    self.assertNotIn("the files you write", shown)

    def test_without_a_terminal_the_note_comes_before_the_build(self):
        done = self.run_script(self.clone("build-fails"), "run.sh", build_fails=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("standard input and output are not a terminal", done.stderr)


def read_all(controller):
    """What was written to the terminal whose controlling side is given, once its other side
    is closed."""
    chunks = []
    while True:
        try:
            chunk = os.read(controller, 4096)
        except OSError:  # EIO: the other side is closed and everything is read
            break
        if not chunk:
            break
        chunks.append(chunk)
    return b"".join(chunks).decode(errors="replace")


if __name__ == "__main__":
    unittest.main()
