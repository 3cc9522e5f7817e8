"""The full-screen program on the data set of another folder: zem56 -d DIR."""

import os
import subprocess
import unittest

import fixtures
from harness import BINARY, TerminalTestCase
from screens import (choose_main, choose_subset, country_list, enter_subsetting,
                     run_subsetting, tick, variable_list, wait_main_menu, year_list)

# TINY with country 2, the year 1992 and variable 2 ticked, without the header line; the data
# line is "    6  \"Country 02\"  1992   102.03         .".
TINY_LINE = b'6  "Country 02"  1992   .\r\n'


class DataFolderTest(TerminalTestCase):
    def test_the_screens_read_the_data_set_in_the_folder_and_write_in_the_current_one(self):
        # The current folder holds a data set of its own, which -d leaves unread; the folder
        # that -d names holds its files under names in other letter case.
        t = self.terminal(files=fixtures.PAGED.files(), args=("-d", "../set"), start=False,
                          setup="exec 2>../commands")
        folder = os.path.join(t.scratch, "set")
        os.mkdir(folder)
        given = {"ZEM56.ASC": fixtures.TINY.data_file(), "zem56.idx": fixtures.TINY.index_file()}
        for name, content in given.items():
            with open(os.path.join(folder, name), "w", newline="") as f:
                f.write(content)
        t.start()

        wait_main_menu(t)
        enter_subsetting(t)
        tick(t, country_list(fixtures.TINY), 1, {2}, current=1)
        tick(t, year_list(fixtures.TINY), 2, {3}, current=1)
        tick(t, variable_list(fixtures.TINY), 3, {2}, current=2)
        run_subsetting(t, "out.txt", header=False, current=3)
        choose_subset(t, 8, 7)
        choose_main(t, 3, current=1)
        self.assertEqual(t.wait_exit(), 0)
        self.assertTerminalRestored(t)

        self.assertEqual(t.read_file("out.txt"), TINY_LINE)
        self.assertEqual(sorted(os.listdir(folder)), sorted(given), "nothing written in -d's")
        # The command that writes the file again names the folder too, and does it.
        with open(os.path.join(t.scratch, "commands")) as f:
            self.assertEqual(f.read(), "zem56 subset -c AB -y 1992 -v GDP -d ../set -o out.txt\n")
        os.remove(t.path("out.txt"))
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(BINARY)) + ":" +
                   os.environ.get("PATH", ""))
        done = subprocess.run(["sh", "-e", os.path.join(t.scratch, "commands")], cwd=t.data,
                              env=env, capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        self.assertEqual(t.read_file("out.txt"), TINY_LINE)


if __name__ == "__main__":
    unittest.main()
