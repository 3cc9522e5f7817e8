"""The screens' work as commands: when the program ends, standard error gets one command line
for each file that a subsetting or conversion run wrote whole, and those lines, run by a shell
in the same folder, write the same files again byte for byte."""

import os
import signal
import subprocess
import unittest

import fixtures
from harness import BINARY, TerminalTestCase
from screens import (CONVERT_PROMPT_TITLE, INPUT_PROMPT, MARKER_DIALOG, OUTPUT_PROMPT,
                     QUOTES_DIALOG, SEPARATOR_DIALOG, SUBSET_PROMPT_TITLE, answer_prompt,
                     choose_main, choose_subset, country_list, enter_subsetting, move_to,
                     run_subsetting, start_conversion, tick, variable_list, wait_dialog,
                     wait_main_menu, wait_options, year_list)

DATA = fixtures.PAGED


def choose_in_dialog(t, dialog, item):
    wait_dialog(t, *dialog)
    move_to(t, item)
    t.wait_rows({2: dialog[0]}, highlight=(13, 6 + item, dialog[1][item - 1]),
                what=f"{dialog[1][item - 1]!r} highlighted")
    t.enter()


def type_other(t, dialog, text):
    choose_in_dialog(t, dialog, len(dialog[1]))
    t.wait_text("Enter ", column=1, row=5)
    t.type(text)
    t.enter()


class SessionCommandsTest(TerminalTestCase):
    def stderr_terminal(self, files):
        """A terminal whose program writes its standard error into a file of the scratch
        folder (outside the data folder), as `zem56 2>commands` does."""
        t = self.terminal(files=files, setup="exec 2>../commands")
        return t, os.path.join(t.scratch, "commands")

    def rerun(self, t, commands_path, written):
        """Moves the written files aside, runs the commands by sh in the data folder, and
        checks that each file comes back byte for byte."""
        before = {name: t.read_file(name) for name in written}
        for name in written:
            os.remove(t.path(name))
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(BINARY)) + ":" +
                   os.environ.get("PATH", ""), LC_ALL="C.UTF-8")
        done = subprocess.run(["sh", "-e", commands_path], cwd=t.data, env=env,
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        for name in written:
            self.assertEqual(t.read_file(name), before[name], f"{name} written again")

    def test_the_printed_commands_write_the_same_files_again(self):
        t, commands = self.stderr_terminal(DATA.files())
        enter_subsetting(t)
        years, variables = year_list(DATA), variable_list(DATA)
        tick(t, country_list(DATA), 1, {3, 14, 20, 30}, current=1)
        tick(t, years, 2, {10, 12}, current=1)
        tick(t, variables, 3, {2, 4}, current=2)
        run_subsetting(t, "my subset.txt", header=True, current=3)
        # Every year now, and every variable: both lists are "all".
        tick(t, years, 2, set(range(1, 13)) - {10, 12}, current=7)
        tick(t, variables, 3, {1, 3}, current=2)
        run_subsetting(t, "it's all.txt", header=False, current=3)
        choose_subset(t, 8, 7)

        # A conversion of the first subset with every setting changed, into a name with an
        # accented letter; the name as typed is cut to its first 30 characters.
        choose_main(t, 2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "my subset.txt")
        long_name = "conv\u00e9 " + "x" * 30
        answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, long_name)
        wait_options(t, current=1)
        t.enter()
        type_other(t, MARKER_DIALOG, "n 'a'")
        labels = ["n 'a'", '"', "Spaces"]
        wait_options(t, labels, 1, default_note=False)
        move_to(t, 2)
        wait_options(t, labels, 2, default_note=False)
        t.enter()
        choose_in_dialog(t, QUOTES_DIALOG, 3)
        labels[1] = "Nothing"
        wait_options(t, labels, 2, default_note=False)
        move_to(t, 3)
        wait_options(t, labels, 3, default_note=False)
        t.enter()
        type_other(t, SEPARATOR_DIALOG, "tab")
        labels[2] = "tab"
        wait_options(t, labels, 3, default_note=False)
        move_to(t, 4)
        wait_options(t, labels, 4, default_note=False)
        t.enter()
        wait_main_menu(t, 2)
        # A conversion left without converting writes nothing, and adds no line.
        choose_main(t, 2, current=2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "zem56.asc")
        answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "empty.txt")
        wait_options(t, current=1)
        t.esc()
        wait_main_menu(t, 2)

        choose_main(t, 3, current=2)
        self.assertEqual(t.wait_exit(), 0)
        self.assertTerminalRestored(t)
        converted = long_name[:30].encode()
        with open(commands, "rb") as f:
            self.assertEqual(f.read().decode().splitlines(), [
                "zem56 subset -c AC,AN,AT,BD -y 1990,1992 -v GDP,EXPORT --header "
                "-o 'my subset.txt'",
                "zem56 subset -c AC,AN,AT,BD -y all -v all -o 'it'\\''s all.txt'",
                "zem56 convert --missing 'n '\\''a'\\' --quotes none --separator '\\tab' "
                "'my subset.txt' -o '" + converted.decode() + "'",
            ])
        self.rerun(t, commands, ["my subset.txt", "it's all.txt", converted.decode()])

    def test_hostile_names_give_lines_that_each_write_their_file_and_run_nothing(self):
        # Countries that only their names can tick (their codes are blank), with names that
        # would break a command line: code page letters, a tab, a DEL, an escape sequence, a
        # NUL and text the shell would run. (A line feed, which the screen writes as one,
        # the unit tests of the commands hold.) The data file's lines keep plain names.
        names = {1: "C\x93te d'Iv.", 2: "Tab\there", 3: "Del\x7f\x9b", 4: "x\x1b[2Jy",
                 5: "N\x00L", 6: "`touch ran`", 7: "a'$(touch ran)"}
        data = fixtures.DataSet(countries=8, years=3, first_year=1990, variables=["POP", "GDP"],
                                names=names, codes={j: "   " for j in names},
                                data_names={j: f"Country {j:02d}" for j in names})
        t, commands = self.stderr_terminal(data.files())
        enter_subsetting(t)
        countries, years, variables = country_list(data), year_list(data), variable_list(data)
        tick(t, countries, 1, {1, 2, 3}, current=1)
        tick(t, years, 2, {2}, current=1)
        tick(t, variables, 3, {1}, current=2)
        run_subsetting(t, "$(touch ran).txt", header=True, current=3)
        tick(t, countries, 1, {4, 5, 6, 7}, current=7)
        run_subsetting(t, "a;touch ran", header=False, current=1)
        choose_subset(t, 8, 7)
        choose_main(t, 3, current=1)
        self.assertEqual(t.wait_exit(), 0)
        with open(commands, "rb") as f:
            lines = f.read().decode().splitlines()
        self.assertEqual(lines, [
            "zem56 subset -c 'C\u00f4te d'\\''Iv.,Tab\\there,Del\\x7F\u00a2' -y 1991 -v POP "
            "--header -o '$(touch ran).txt'",
            "zem56 subset -c 'C\u00f4te d'\\''Iv.,Tab\\there,Del\\x7F\u00a2,x\\x1B[2Jy,N\\x00L,"
            "`touch ran`,a'\\''$(touch ran)' -y 1991 -v POP -o 'a;touch ran'",
        ])
        self.rerun_each(t, lines, ["$(touch ran).txt", "a;touch ran"])
        self.assertFalse(os.path.exists(t.path("ran")), "nothing of a name was run")

    def rerun_each(self, t, lines, written):
        """Moves the written files aside and runs each line alone by sh in the data folder,
        which must write its file again byte for byte."""
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(BINARY)) + ":" +
                   os.environ.get("PATH", ""), LC_ALL="C.UTF-8")
        for line, name in zip(lines, written):
            before = t.read_file(name)
            os.remove(t.path(name))
            done = subprocess.run(["sh", "-c", line], cwd=t.data, env=env,
                                  capture_output=True, timeout=30)
            self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
            self.assertEqual(t.read_file(name), before, f"{name} written again")

    def test_a_session_that_writes_no_file_prints_nothing(self):
        t, commands = self.stderr_terminal(DATA.files())
        enter_subsetting(t)
        tick(t, country_list(DATA), 1, {1}, current=1)
        tick(t, year_list(DATA), 2, {1}, current=1)
        tick(t, variable_list(DATA), 3, {1}, current=2)
        # Given up at the output prompt: no run.
        choose_subset(t, 7, 3)
        answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, "")
        choose_subset(t, 8, 7)
        # The output created, then the options left without converting.
        start_conversion(t, "zem56.asc", "out.txt")
        wait_options(t, current=1)
        t.esc()
        wait_main_menu(t, 2)
        choose_main(t, 3, current=2)
        self.assertEqual(t.wait_exit(), 0)
        self.assertEqual(t.read_file("out.txt"), b"")
        with open(commands, "rb") as f:
            self.assertEqual(f.read(), b"")

    def test_every_way_out_prints_the_commands(self):
        line = b"zem56 subset -c AB -y 1981-1983 -v POP -o sub.txt\n"
        ends = (("Ctrl-C", "", 255), ("SIGTERM", "", 128 + signal.SIGTERM),
                ("SIGHUP", "", 128 + signal.SIGHUP),
                ("a run-time error", "ulimit -f 8", 101))
        for name, setup, status in ends:
            with self.subTest(name):
                t = self.terminal(files=DATA.files(), setup=setup + "\nexec 2>../commands")
                self.write_one_subset(t)
                if name == "Ctrl-C":
                    t.keys("C-c")
                elif name == "a run-time error":
                    # Converting the data file goes past the limit on the size of a file.
                    start_conversion(t, "zem56.asc", "big.txt")
                    wait_options(t, current=1)
                    move_to(t, 4)
                    wait_options(t, current=4)
                    t.enter()
                else:
                    os.kill(t.pid(), getattr(signal, name))
                self.assertEqual(t.wait_exit(), status)
                self.assertTerminalRestored(t)
                with open(os.path.join(t.scratch, "commands"), "rb") as f:
                    written = f.read()
                # The shell that started the program may add its own word on the signal.
                self.assertTrue(written.startswith(line), written)
                self.assertIn(written[len(line):], (b"", b"Terminated\n", b"Hangup\n"))

    def test_a_reader_of_standard_error_that_went_away_leaves_the_status_alone(self):
        # The reader opens the pipe and closes it again at once.
        t = self.terminal(files=DATA.files(),
                          setup="mkfifo ../pipe\n(exec 3<../pipe) &\nexec 2>../pipe")
        self.write_one_subset(t)
        choose_main(t, 3, current=1)
        self.assertEqual(t.wait_exit(), 0)
        self.assertTerminalRestored(t)

    def write_one_subset(self, t):
        enter_subsetting(t)
        tick(t, country_list(DATA), 1, {2}, current=1)
        tick(t, year_list(DATA), 2, {1, 2, 3}, current=1)
        tick(t, variable_list(DATA), 3, {1}, current=2)
        run_subsetting(t, "sub.txt", header=False, current=3)
        choose_subset(t, 8, 7)
        wait_main_menu(t, 1)

    def test_the_commands_stand_below_what_the_program_left_on_the_screen(self):
        t = self.terminal(files=DATA.files())
        self.write_one_subset(t)
        t.keys("C-c")
        self.assertEqual(t.wait_exit(), 255)
        self.assertTerminalRestored(t)
        line = "zem56 subset -c AB -y 1981-1983 -v POP -o sub.txt"
        screen = t.wait_text(line)
        # On a line of its own, after what the program left on the screen.
        self.assertEqual(screen.row(screen.find(line)[1]), line)
        self.assertEqual(screen.find(line)[0], 1)


if __name__ == "__main__":
    unittest.main()
