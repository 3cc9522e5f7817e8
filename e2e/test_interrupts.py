"""Ctrl-C, SIGTERM, SIGHUP and a closed terminal: the program ends at once, keeps every line
it wrote, gives the terminal back as it found it, and never spins."""

import os
import re
import signal
import threading
import time
import unittest

import fixtures
from harness import TerminalTestCase, cpu_seconds, wait_gone
from screens import (CONVERT_PROMPT_TITLE, HEADER_QUESTION, INPUT_PROMPT, OUTPUT_PROMPT,
                     SUBSET_PROMPT_TITLE, answer_prompt, choose_main, choose_subset,
                     country_list, enter_subsetting, move_to, variable_list, wait_main_menu,
                     wait_options, wait_prompt, wait_subset_menu, year_list)

FIFO = "feed.asc"


# Mostly missing values: each "." comes out as the six characters of the default marker, so
# the output grows three times faster than the input and a stop can fall in a line's middle.
MISSING = 30


def input_line(n):
    return f'{n:7d}  "Land {n % 10}"  {1950 + n % 50}  {n}.25' + "  ." * MISSING + \
        f"  {n % 1000}\r\n"


def converted_line(n):
    """input_line(n) converted with the default settings."""
    return f'{n}  "Land {n % 10}"  {1950 + n % 50}  {n}.25' + '  "   ."' * MISSING + \
        f"  {n % 1000}\r\n"


class SlowFeed(threading.Thread):
    """Feeds lines into a FIFO at a bounded rate, so that a run reading it is still going
    whenever the test interrupts it. The lines flow once `go` is set; until then the FIFO is
    open but empty, so the program may open, close and reopen it (a rewind) meanwhile."""

    def __init__(self, path, line, count, lines_per_chunk=500, pause=0.002):
        super().__init__(daemon=True)
        self.path, self.line, self.count = path, line, count
        self.lines_per_chunk, self.pause = lines_per_chunk, pause
        os.mkfifo(path)
        self.go = threading.Event()
        self.finish = threading.Event()

    def run(self):
        try:
            fd = os.open(self.path, os.O_WRONLY)  # until the program opens it
        except OSError:
            return
        try:
            while not (self.go.wait(0.05) or self.finish.is_set()):
                pass
            for first in range(0, self.count, self.lines_per_chunk):
                if self.finish.is_set():
                    break
                last = min(first + self.lines_per_chunk, self.count)
                data = "".join(self.line(k) for k in range(first, last)).encode("latin-1")
                while data:
                    data = data[os.write(fd, data):]
                self.finish.wait(self.pause)
        except OSError:  # the reader has gone
            pass
        finally:
            os.close(fd)

    def stop(self):
        self.finish.set()
        try:  # releases a writer still waiting for a reader
            os.close(os.open(self.path, os.O_RDONLY | os.O_NONBLOCK))
        except OSError:
            pass
        self.join(5)


class LongConversion:
    """A conversion from a FIFO that never runs dry, for tests that interrupt it."""

    def start_long_conversion(self):
        """Starts a conversion from a FIFO that never runs dry; returns the terminal and the
        number of whole lines the output file held on disk before the test goes on."""
        t = self.terminal()
        feed = SlowFeed(t.path(FIFO), lambda k: input_line(k + 1), 2_000_000)
        feed.go.set()
        feed.start()
        self.addCleanup(feed.stop)
        choose_main(t, 2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, FIFO)
        answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "out.txt")
        wait_options(t, current=1)
        move_to(t, 4)
        wait_options(t, current=4)
        t.enter()
        t.wait_rows({3: f"Converting from {FIFO} to out.txt..."}, what="the conversion running")
        deadline = time.monotonic() + 5
        while os.path.getsize(t.path("out.txt")) == 0:
            self.assertLess(time.monotonic(), deadline, "nothing reached the output file")
            time.sleep(0.01)
        return t, t.read_file("out.txt").count(b"\r\n")

    def assertWholeLinesConverted(self, t, lines_seen):
        output = t.read_file("out.txt")
        count = output.count(b"\r\n")
        self.assertGreaterEqual(count, lines_seen, "lines already on disk were lost")
        expected = "".join(converted_line(n) for n in range(1, count + 1)).encode()
        if output != expected:
            at = next(i for i in range(min(len(output), len(expected)) + 1)
                      if i == len(output) or i == len(expected) or output[i] != expected[i])
            self.fail(f"the output is not whole converted lines: at byte {at} it holds "
                      f"{output[max(0, at - 60):at + 60]!r}, expected "
                      f"{expected[max(0, at - 60):at + 60]!r} (file of {len(output)} bytes)")


class InterruptTest(LongConversion, TerminalTestCase):

    # ---- Ctrl-C ----------------------------------------------------------------------------

    def test_ctrl_c_at_the_main_menu(self):
        t = self.terminal()
        wait_main_menu(t, 1)
        t.keys("C-c")
        self.assertEqual(t.wait_exit(), 255)
        t.wait_text("^C", 13, 10)  # at the cursor, on the highlighted item
        self.assertTerminalRestored(t)

    def test_ctrl_c_at_a_file_name_prompt(self):
        t = self.terminal(files={"in.asc": input_line(1)})
        choose_main(t, 2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "in.asc")
        wait_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT)
        t.type("abc")
        wait_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "abc")
        t.keys("C-c")
        self.assertEqual(t.wait_exit(), 255)
        t.wait_rows({8: OUTPUT_PROMPT + "abc^C"}, what="^C after the typed text")
        self.assertTerminalRestored(t)
        self.assertEqual(sorted(t.data_listing()), ["in.asc"])

    def test_ctrl_c_during_a_conversion_keeps_every_line_written(self):
        t, lines_seen = self.start_long_conversion()
        t.keys("C-c")
        self.assertEqual(t.wait_exit(), 255)
        t.wait_rows({3: f"Converting from {FIFO} to out.txt...^C"}, what="^C after the line")
        self.assertTerminalRestored(t)
        self.assertWholeLinesConverted(t, lines_seen)

    def test_ctrl_c_during_an_extraction_keeps_every_line_written(self):
        data = fixtures.LARGEST
        files = data.files()
        del files["zem56.asc"]  # a FIFO instead, fed slowly enough to interrupt the run
        t = self.terminal(files=files)
        rows = data.data_file().split("\r\n")
        # 12 500 lines a second: the run over all 25 000 lines takes two seconds.
        feed = SlowFeed(t.path("zem56.asc"), lambda k: rows[k] + "\r\n", len(rows) - 1,
                        lines_per_chunk=250, pause=0.02)
        feed.start()
        self.addCleanup(feed.stop)
        enter_subsetting(t)
        # Countries 1 to 14 and the last (so the run reads the whole file), the first and the
        # last year, the first variable.
        countries, years = country_list(data), year_list(data)
        choose_subset(t, 1, 1)
        countries.tick(t, list(range(1, 15)) + [data.country_count])
        t.esc()
        wait_subset_menu(t, 1)
        choose_subset(t, 2, 1)
        years.tick(t, [1, data.year_count])
        t.esc()
        wait_subset_menu(t, 2)
        choose_subset(t, 3, 2)
        variable_list(data).tick(t, [1])
        t.esc()
        choose_subset(t, 7, 3)
        answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, "out.txt")
        t.wait_rows({3: HEADER_QUESTION}, what="the header question")
        t.type("y")
        feed.go.set()  # the data file has been rewound: let the lines come
        # At country 20 (8 percent) the ticked block of countries 1 to 14 is behind the run.
        t.wait(lambda s: int(re.match(r"Subsetting data\.\.\.([ \d]{2,3}) Percent Complete",
                                      s.row(3)).group(1)) >= 8, "the progress at 8 percent")
        t.keys("C-c")
        self.assertEqual(t.wait_exit(), 255)
        t.wait(lambda s: re.fullmatch(r"Subsetting data\.\.\.[ \d]{2,3} Percent Complete"
                                      r"\.\.\.\^C", s.row(3)), "^C after the progress display")
        self.assertTerminalRestored(t)

        # Every line of the ticked block, and nothing of the last country, far ahead: the data
        # line up to its first value column, without the blanks in front of the line number.
        expected = '"Line"\t"Country"\t"Year"\t"POP   "\r\n' + "".join(
            (data.line_start(j, i) + data.value_column(j, i, 1)).lstrip() + "\r\n"
            for j in range(1, 15) for i in (1, data.year_count))
        self.assertEqual(t.read_file("out.txt"), expected.encode())

    # ---- signals and the terminal going away -----------------------------------------------

    def test_sigterm_and_sighup_at_the_main_menu(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(sig.name):
                t = self.terminal()
                wait_main_menu(t, 1)
                pid = t.pid()
                os.kill(pid, sig)
                self.assertTrue(wait_gone(pid, 1.0), "still running a second after the signal")
                self.assertEqual(t.wait_exit(), 128 + sig, "ended by the signal it got")
                self.assertTerminalRestored(t)

    def test_sighup_during_a_conversion_keeps_every_line_written(self):
        t, lines_seen = self.start_long_conversion()
        pid = t.pid()
        os.kill(pid, signal.SIGHUP)
        self.assertTrue(wait_gone(pid, 1.0), "still running a second after the hang-up")
        self.assertEqual(t.wait_exit(), 128 + signal.SIGHUP)
        self.assertTerminalRestored(t)
        self.assertWholeLinesConverted(t, lines_seen)

    def terminal_waiting_at(self, where):
        """A program waiting for a key at the main menu or at the first name prompt."""
        t = self.terminal()
        if where == "main menu":
            wait_main_menu(t, 1)
        else:
            choose_main(t, 2)
            wait_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT)
        return t

    def test_a_closed_terminal_ends_the_program(self):
        for where in ("main menu", "name prompt"):
            with self.subTest(where):
                t = self.terminal_waiting_at(where)
                pid = t.pid()
                t.kill_pane()
                self.assertTrue(wait_gone(pid, 1.0), "still running after its terminal closed")

    def test_no_busy_loop_while_waiting_for_a_key(self):
        for where in ("main menu", "name prompt"):
            with self.subTest(where):
                t = self.terminal_waiting_at(where)
                pid = t.pid()
                before = cpu_seconds(pid)
                time.sleep(1.0)  # the window of the measurement, not a wait for the program
                used = cpu_seconds(pid) - before
                self.assertLess(used, 0.2, f"{used:.2f} s of CPU in one second of waiting")


if __name__ == "__main__":
    unittest.main()
