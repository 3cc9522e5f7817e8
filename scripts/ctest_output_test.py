"""The filter of ctest's output on a real ctest run: a tiny project with a passing, a failing
and a skipping test, run the way test.sh runs its tests.

    python3 -m unittest -v ctest_output_test        (in scripts/)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

PROJECT = r"""
cmake_minimum_required(VERSION 3.18)
project(filter_check NONE)
enable_testing()
add_test(NAME Suite.Passes COMMAND sh -c "echo all is well")
add_test(NAME Suite.Fails COMMAND sh -c "echo first line of the failure; echo second line; exit 3")
# What a GoogleTest skip prints, with the skip pattern the test discovery sets.
add_test(NAME Suite.Skips COMMAND sh -c "echo 'a_test.cpp:9: Skipped'; echo 'no /dev/full here'; echo '[  SKIPPED ] Suite.Skips (0 ms)'")
set_tests_properties(Suite.Skips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
"""


class CtestOutputTest(unittest.TestCase):
    def run_filtered(self, *tests):
        scratch = tempfile.mkdtemp(prefix="zem56-ctest-output-")
        self.addCleanup(shutil.rmtree, scratch)
        source, build = os.path.join(scratch, "src"), os.path.join(scratch, "build")
        os.mkdir(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)
        subprocess.run(["cmake", "-S", source, "-B", build], check=True,
                       capture_output=True, timeout=120)
        ctest = subprocess.Popen(
            ["ctest", "--test-dir", build, "--output-on-failure", "--no-label-summary",
             "-R", "|".join(tests)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        filtered = subprocess.run([sys.executable, os.path.join(HERE, "ctest_output.py"), build],
                                  stdin=ctest.stdout, capture_output=True, text=True, timeout=120)
        ctest.stdout.close()
        self.assertEqual(filtered.returncode, 0, filtered.stderr)
        return ctest.wait(timeout=120), filtered.stdout.splitlines()

    def test_success_ends_with_the_summary_and_says_why_a_test_skipped(self):
        status, lines = self.run_filtered("Passes", "Skips")
        self.assertEqual(status, 0)
        self.assertEqual(lines[-1], "100% tests passed, 0 tests failed out of 2")
        self.assertIn("Skipped Suite.Skips: no /dev/full here", lines)
        self.assertFalse([line for line in lines if "Suite.Passes" in line], lines)
        self.assertFalse([line for line in lines if "did not run" in line], lines)

    def test_a_failure_shows_its_whole_output(self):
        status, lines = self.run_filtered("Passes", "Fails")
        self.assertNotEqual(status, 0)
        self.assertEqual(lines[-1], "50% tests passed, 1 tests failed out of 2")
        failed = [i for i, line in enumerate(lines) if "Suite.Fails" in line and "Failed" in line]
        self.assertTrue(failed, lines)
        self.assertEqual(lines[failed[0] + 1:failed[0] + 3],
                         ["first line of the failure", "second line"])
        self.assertIn("The following tests FAILED:", lines)


if __name__ == "__main__":
    unittest.main()
