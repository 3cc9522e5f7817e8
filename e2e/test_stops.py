"""Every way out: every signal that ends a process by default, a write the file refuses, and a
write that blocks. The program ends with the status the way out calls for, gives the terminal
back as it found it, and leaves whole lines (or an exact prefix of the clean output, where a
write failed or could not go on) in the output."""

import fcntl
import os
import signal
import shutil
import subprocess
import tempfile
import termios
import time
import unittest
from unittest import mock

import harness

from harness import TerminalTestCase, process_state, wait_gone
from screens import (CONVERT_PROMPT_TITLE, INPUT_PROMPT, OUTPUT_PROMPT, answer_prompt,
                     choose_main, move_to, wait_options)
from test_disk_full import RUNTIME_ERROR_101
from test_interrupts import LongConversion, converted_line, input_line

# Every signal whose default ends the process, but SIGINT, SIGTERM and SIGHUP (the interrupt
# tests cover them), SIGPIPE and SIGXFSZ (write errors, below), the crash signals and the
# ones no handler can catch.
ENDING_SIGNALS = (signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGVTALRM,
                  signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGSTKFLT, signal.SIGSYS,
                  signal.SIGTRAP, signal.SIGXCPU, signal.SIGALRM, signal.SIGRTMIN,
                  signal.SIGRTMAX)

INPUT_LINES = 30_000  # about 3.5 MB in, 6 MB out: far more than any buffer on the way
FIFO = "out.fifo"


def clean_output():
    return "".join(converted_line(n) for n in range(1, INPUT_LINES + 1)).encode()


class StopsTest(LongConversion, TerminalTestCase):
    def assertPrefixOfCleanRun(self, got, what):
        expected = clean_output()
        self.assertLess(len(got), len(expected), f"{what}: the whole output came through")
        if got != expected[:len(got)]:
            at = next(i for i in range(len(got)) if got[i] != expected[i])
            self.fail(f"{what} is not a prefix of the clean run's output: at byte {at} it holds "
                      f"{got[max(0, at - 40):at + 40]!r}")

    def terminal_with_input(self, setup=""):
        t = self.terminal(setup=setup)
        t.write_file("in.asc", "".join(input_line(n) for n in range(1, INPUT_LINES + 1)))
        return t

    def begin_conversion(self, t, output_name, overwrite):
        choose_main(t, 2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "in.asc")
        answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, output_name)
        if overwrite:
            t.wait_rows({10: "File exists.", 11: "Overwrite it? (y/n)"},
                        what="the overwrite question")
            t.type("y")
        wait_options(t, current=1)
        move_to(t, 4)
        wait_options(t, current=4)
        t.enter()

    def open_fifo_reader(self, t):
        """The FIFO the program is to write to, open for reading (and not read)."""
        os.mkfifo(t.path(FIFO))
        fd = os.open(t.path(FIFO), os.O_RDONLY | os.O_NONBLOCK)
        self.addCleanup(os.close, fd)
        return fd

    def read_available(self, fd):
        data = b""
        while True:
            try:
                chunk = os.read(fd, 1 << 16)
            except BlockingIOError:
                return data
            if not chunk:
                return data
            data += chunk

    def wait_pipe_full(self, fd):
        """Until the pipe takes no more: the program's writes block from then on. The program
        writes a pipe in whole lines of at most PIPE_BUF bytes, one to a page of the pipe's, so
        the pipe is full before it holds its 64 KB."""
        deadline = time.monotonic() + 10
        size = fcntl.fcntl(fd, fcntl.F_GETPIPE_SZ)
        last, still = -1, 0
        while True:
            queued = int.from_bytes(fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"), "little")
            still = still + 1 if queued == last else 0
            last = queued
            if queued > size // 2 and still >= 20:
                return
            self.assertLess(time.monotonic(), deadline, f"the pipe holds only {queued} bytes")
            time.sleep(0.01)

    # ---- every ending signal, and the CPU time limit -------------------------------------

    def test_every_signal_that_ends_a_process_ends_it_cleanly(self):
        for sig in ENDING_SIGNALS:
            with self.subTest(sig.name):
                t, lines_seen = self.start_long_conversion()
                pid = t.pid()
                os.kill(pid, sig)
                self.assertTrue(wait_gone(pid, 1.0), "still running a second after the signal")
                self.assertEqual(t.wait_exit(), 128 + sig, "ended by the signal it got")
                self.assertTerminalRestored(t)
                self.assertWholeLinesConverted(t, lines_seen)

    def test_a_cpu_time_limit_ends_the_program_cleanly(self):
        t = self.terminal(setup="ulimit -S -t 1")
        choose_main(t, 2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "/dev/zero")  # a line without end
        answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "out.txt")
        wait_options(t, current=1)
        move_to(t, 4)
        wait_options(t, current=4)
        t.enter()
        self.assertEqual(t.wait_exit(timeout=20), 128 + signal.SIGXCPU)
        self.assertTerminalRestored(t)
        self.assertEqual(t.read_file("out.txt"), b"")

    # ---- write errors: a full disk, the file size limit, a closed pipe --------------------

    def assertStoppedWith101(self, t):
        self.assertEqual(t.wait_exit(), 101)
        t.wait(lambda s: any(RUNTIME_ERROR_101.search(row) for row in s.rows),
               '"Runtime error 101 at XXXX:XXXX." on the screen')
        self.assertTerminalRestored(t)

    def test_a_reader_that_goes_away_and_a_file_size_limit_are_write_errors(self):
        with self.subTest("the FIFO's reader goes away (SIGPIPE)"):
            t = self.terminal_with_input()
            os.mkfifo(t.path(FIFO))
            fd = os.open(t.path(FIFO), os.O_RDONLY | os.O_NONBLOCK)
            self.begin_conversion(t, FIFO, overwrite=True)
            # A chunk at a time, so that the reader goes away long before the output's end
            # even when it keeps up with the program.
            received = b""
            deadline = time.monotonic() + 10
            while len(received) < 300_000:
                self.assertLess(time.monotonic(), deadline, "the output stopped coming")
                try:
                    chunk = os.read(fd, 1 << 16)
                except BlockingIOError:
                    chunk = b""
                if not chunk:  # nothing yet, or no writer yet
                    time.sleep(0.005)
                received += chunk
            os.close(fd)
            self.assertStoppedWith101(t)
            self.assertPrefixOfCleanRun(received, "what the reader got")

        with self.subTest("a file size limit (SIGXFSZ)"):
            t = self.terminal_with_input(setup="ulimit -f 200")
            limit = file_size_limit(t.pid())
            self.begin_conversion(t, "out.txt", overwrite=False)
            self.assertStoppedWith101(t)
            output = t.read_file("out.txt")
            clean = clean_output()
            whole = clean.rfind(b"\r\n", 0, limit) + 2
            self.assertEqual(len(output), whole, "cut at the last line end within the limit")
            self.assertPrefixOfCleanRun(output, "the output file")

    # ---- a write that blocks ---------------------------------------------------------------

    def test_a_write_that_blocks_still_gives_way_to_a_stop(self):
        stops = (("Ctrl-C", None, 255), ("SIGTERM", signal.SIGTERM, 128 + signal.SIGTERM),
                 ("SIGHUP", signal.SIGHUP, 128 + signal.SIGHUP))
        for name, sig, status in stops:
            with self.subTest(f"{name} while a write to a FIFO blocks"):
                t = self.terminal_with_input()
                fd = self.open_fifo_reader(t)
                self.begin_conversion(t, FIFO, overwrite=True)
                self.wait_pipe_full(fd)
                pid = t.pid()
                if sig is None:
                    t.keys("C-c")
                else:
                    os.kill(pid, sig)
                self.assertTrue(wait_gone(pid, 1.0), "still running a second after the stop")
                self.assertEqual(t.wait_exit(), status)
                self.assertTerminalRestored(t)
                self.assertPrefixOfCleanRun(self.read_available(fd), "what reached the reader")

        with self.subTest("SIGTERM while a write to the terminal blocks"):
            t = self.terminal_with_input()
            self.begin_conversion(t, "/dev/tty", overwrite=True)
            pid = t.pid()
            server = t.server_pid()
            os.kill(server, signal.SIGSTOP)  # nobody reads the terminal any more
            try:
                deadline = time.monotonic() + 10
                while not blocked(pid):
                    self.assertLess(time.monotonic(), deadline, "the writes never blocked")
                    time.sleep(0.01)
                os.kill(pid, signal.SIGTERM)
                self.assertTrue(wait_gone(pid, 1.0), "still running a second after SIGTERM")
            finally:
                os.kill(server, signal.SIGCONT)
            self.assertEqual(t.wait_exit(), 128 + signal.SIGTERM)
            self.assertTerminalRestored(t)

    # ---- stopped and resumed -----------------------------------------------------------------

    def test_stopped_and_resumed_while_a_write_blocks(self):
        """SIGTSTP, then fg in an interactive shell, while a write to a FIFO nobody reads
        blocks: the shell has the terminal as it was while the program is stopped, and fg
        gives the program raw mode and its screen back at once, the write still waiting."""
        t = self.terminal_with_input(setup="exec bash --norc --noprofile -i")
        t.type(f"sh -c 'echo $$ > \"$0/pid.new\" && mv \"$0/pid.new\" \"$0/pid\" && exec \"$1\"' "
               f"{t.scratch} {harness.BINARY}")
        t.enter()
        fd = self.open_fifo_reader(t)
        self.begin_conversion(t, FIFO, overwrite=True)
        self.wait_pipe_full(fd)
        pid = t.pid()
        running = t.screen()
        os.kill(pid, signal.SIGTSTP)
        t.wait(lambda screen: screen.contains("Stopped"), what="the shell's word on the stop")
        self.assertNotIn("-opost", terminal_modes(t).split(), "the stop left the terminal raw")

        t.type("fg")
        t.enter()
        t.wait(lambda screen: [screen.row(n) for n in range(1, 26)] ==
               [running.row(n) for n in range(1, 26)],
               what="the program's screen painted again")
        modes = terminal_modes(t)
        for mode in ("-icanon", "-echo", "-opost"):
            self.assertIn(mode, modes.split(), "fg did not give the program raw mode")
        self.assertTrue(blocked(pid), "the write should still wait for the reader")
        os.kill(pid, signal.SIGTERM)
        self.assertTrue(wait_gone(pid, 1.0), "still running a second after SIGTERM")

    # ---- no terminal to take over ----------------------------------------------------------

    def test_a_terminal_it_cannot_take_over_is_an_error(self):
        """Without a descriptor to spare for the pipe that wakes it on a signal, the program
        says so and ends with status 1, the terminal as it was."""
        with open(harness.BINARY, "rb") as f:
            if b"__asan_init" in f.read():
                self.skipTest("the sanitizers need descriptors of their own to report")
        folder = tempfile.mkdtemp(prefix="zem56-e2e-limit-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        limited = os.path.join(folder, "zem56")
        with open(limited, "w") as f:
            f.write(f"#!/bin/sh\nulimit -n 4\nexec '{harness.BINARY}'\n")
        os.chmod(limited, 0o755)
        with mock.patch("harness.BINARY", limited):
            t = self.terminal()
        self.assertEqual(t.wait_exit(), 1)
        t.wait_text("zem56: the terminal cannot be taken over: pipe: Too many open files")
        self.assertTerminalRestored(t)


def terminal_modes(t):
    """The pane's terminal settings as `stty -a` shows them."""
    return subprocess.run(["stty", "-a", "-F", t.pane_tty()], capture_output=True, text=True,
                          check=True).stdout


def file_size_limit(pid):
    """The process's limit on the size of a file it writes, in bytes (shells differ in the
    unit of ulimit -f)."""
    with open(f"/proc/{pid}/limits") as f:
        for line in f:
            if line.startswith("Max file size"):
                return int(line.split()[3])
    raise AssertionError("no file size limit")


def blocked(pid):
    """True when the process sleeps, and still does a little later: it waits for something."""
    for _ in range(3):
        if process_state(pid) != "S":
            return False
        time.sleep(0.05)
    return True


if __name__ == "__main__":
    unittest.main()
