"""A terminal too small for the screen, a terminal that is resized, and no terminal at all."""

import os
import select
import shutil
import subprocess
import tempfile
import termios
import unittest

import fixtures
from harness import BINARY, TerminalTestCase, require_tools
from screens import (CONVERT_PROMPT_TITLE, INPUT_PROMPT, MAIN_TITLE, wait_main_menu,
                     wait_prompt)


def wait_notice(t, columns, rows):
    """A notice in place of the screen that says which size is needed."""
    def notice(s):
        words = " ".join(s.rows).split()
        return (s.size == (columns, rows) and not s.contains(MAIN_TITLE)
                and any("80" in w for w in words) and any("25" in w for w in words))
    return t.wait(notice, f"the notice that {columns}x{rows} is too small, in place of the "
                  "screen, naming 80 columns and 25 rows")


class TerminalSizeTest(TerminalTestCase):
    def test_a_small_terminal_gets_the_notice_until_it_grows(self):
        t = self.terminal(rows=24)
        wait_notice(t, 80, 24)
        t.resize(80, 25)
        wait_main_menu(t, 1)
        t.keys("Down")
        wait_main_menu(t, 2)

    def test_keys_typed_at_the_notice_are_dropped_but_ctrl_c_ends_the_program(self):
        t = self.terminal(rows=24)
        wait_notice(t, 80, 24)
        t.keys("Down", "Down", "Enter")  # would end the program, were they kept
        t.resize(80, 25)
        wait_main_menu(t, 1)
        self.assertIsNone(t.exit_status(), "the program acted on keys typed at the notice")
        t.keys("Down")
        wait_main_menu(t, 2)

        t = self.terminal(rows=24)
        wait_notice(t, 80, 24)
        t.keys("C-c")
        self.assertEqual(t.wait_exit(), 255)
        self.assertTerminalRestored(t)
        screen = wait_notice(t, 80, 24)  # the hidden screen was not painted into the window
        self.assertFalse(screen.contains("Exit to DOS"), screen.dump())

    def test_shrinking_and_growing_keep_the_screen_in_place(self):
        t = self.terminal()
        wait_main_menu(t, 1)
        t.keys("Down")
        wait_main_menu(t, 2)
        t.resize(80, 24)
        wait_notice(t, 80, 24)
        t.resize(79, 25)
        wait_notice(t, 79, 25)
        t.resize(80, 25)
        wait_main_menu(t, 2)
        t.resize(100, 30)  # larger is fine: the screen stands in the top left corner
        wait_main_menu(t, 2)
        t.enter()
        wait_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT)


class NotATerminalTest(unittest.TestCase):
    def test_standard_input_or_output_not_a_terminal(self):
        require_tools()
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        folder = tempfile.mkdtemp(prefix="zem56-e2e-")
        self.addCleanup(shutil.rmtree, folder, True)
        files = fixtures.TINY.files()
        for name, content in files.items():
            with open(os.path.join(folder, name), "w", newline="") as f:
                f.write(content)
        cases = [("standard input from /dev/null", subprocess.DEVNULL, slave),
                 ("standard output into a pipe", slave, subprocess.PIPE)]
        for name, stdin, stdout in cases:
            with self.subTest(name):
                settings = termios.tcgetattr(slave)
                result = subprocess.run([BINARY], cwd=folder, stdin=stdin, stdout=stdout,
                                        stderr=subprocess.PIPE, timeout=10)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.count(b"\n"), 1, result.stderr)
                self.assertTrue(result.stderr.endswith(b"\n") and len(result.stderr) > 1,
                                result.stderr)
                if stdout is subprocess.PIPE:
                    self.assertEqual(result.stdout, b"")
                readable, _, _ = select.select([master], [], [], 0)
                self.assertEqual(readable and os.read(master, 4096), [],
                                 "nothing written to the terminal")
                self.assertEqual(termios.tcgetattr(slave), settings, "terminal untouched")
                self.assertEqual(sorted(os.listdir(folder)), sorted(files))


if __name__ == "__main__":
    unittest.main()
