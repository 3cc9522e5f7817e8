"""Subsetting from the main menu: ticks on several pages, the run, its checks and refusals."""

import unittest

import fixtures
from harness import TerminalTestCase
from screens import (OUTPUT_PROMPT, SUBSET_PROMPT_TITLE, answer_prompt, choose_main,
                     choose_subset, country_list, enter_subsetting, run_subsetting, tick,
                     variable_list, wait_main_menu, wait_prompt, wait_subset_menu, year_list)

# Countries 3 and 14 (page 1; 14 is its last entry), 20 (page 2) and 30 (the last entry of
# page 3); the years 1990 (the last entry of page 1) and 1992 (page 2); variables 2 and 4.
# Worked out by hand from the data lines: the line number loses its leading blanks, the
# name and year keep theirs, GDP gets the blanks of the dropped POP column in front of it,
# EXPORT those of the dropped CPI column.
#   "   34  \"Country 03\"  1990        .    203.10  303.10     403.10"
#   "   36  \"Country 03\"  1992   103.12    203.12  303.12     403.12"
#   "  166  \"Country 14\"  1990   114.10    214.10  314.10          ."
#   "  168  \"Country 14\"  1992   114.12         .  314.12     414.12"
#   "  238  \"Country 20\"  1990   120.10    220.10  320.10     420.10"
#   "  240  \"Country 20\"  1992   120.12    220.12       .     420.12"
#   "  358  \"Country 30\"  1990   130.10         .  330.10     430.10"
#   "  360  \"Country 30\"  1992   130.12    230.12  330.12     430.12"
PAGED_HEADER = b'"Line"\t"Country"\t"Year"\t"GDP   "\t"EXPORT"\r\n'
PAGED_LINES = (b'34  "Country 03"  1990        203.10  403.10\r\n'
               b'36  "Country 03"  1992   203.12  403.12\r\n'
               b'166  "Country 14"  1990   214.10  .\r\n'
               b'168  "Country 14"  1992   .  414.12\r\n'
               b'238  "Country 20"  1990   220.10  420.10\r\n'
               b'240  "Country 20"  1992   220.12       420.12\r\n'
               b'358  "Country 30"  1990   .  430.10\r\n'
               b'360  "Country 30"  1992   230.12  430.12\r\n')

# TINY with country 2, the year 1992 and variable 2 ticked; the data line is
#   "    6  \"Country 02\"  1992   102.03         ."
TINY_SUBSET = b'"Line"\t"Country"\t"Year"\t"GDP   "\r\n6  "Country 02"  1992   .\r\n'


class SubsettingTest(TerminalTestCase):
    def tick_tiny(self, t):
        data = fixtures.TINY
        tick(t, country_list(data), 1, {2}, current=1)
        tick(t, year_list(data), 2, {3}, current=1)
        tick(t, variable_list(data), 3, {2}, current=2)

    def test_a_whole_run_over_several_pages(self):
        data = fixtures.PAGED
        t = self.terminal(files=data.files())
        enter_subsetting(t)
        countries, years, variables = country_list(data), year_list(data), variable_list(data)
        choose_subset(t, 1, 1)
        countries.tick(t, {3, 14, 20, 30})
        t.esc()
        wait_subset_menu(t, 1)
        tick(t, years, 2, {10, 12}, current=1)
        tick(t, variables, 3, {2, 4}, current=2)

        run_subsetting(t, "subset.txt", header=True, current=3)
        self.assertEqual(t.read_file("subset.txt"), PAGED_HEADER + PAGED_LINES)
        # At once another run into another file, without the header line.
        run_subsetting(t, "plain.txt", header=False)
        self.assertEqual(t.read_file("plain.txt"), PAGED_LINES)

        # Back to the main menu and in again: no message, the ticks are still there.
        choose_subset(t, 8, 7)
        wait_main_menu(t, 1)
        choose_main(t, 1)
        wait_subset_menu(t, 1)
        t.enter()
        countries.wait_page(t, 1, 1)
        t.esc()
        wait_subset_menu(t, 1)
        run_subsetting(t, "again.txt", header=True, current=1)
        self.assertEqual(t.read_file("again.txt"), PAGED_HEADER + PAGED_LINES)
        self.assertEqual(t.read_file("zem56.asc"), data.data_file().encode())

        # The end of the program closes the data file it kept open.
        choose_subset(t, 8, 7)
        choose_main(t, 3, current=1)
        self.assertEqual(t.wait_exit(), 0)
        self.assertTerminalRestored(t)

    def test_perform_subsetting_names_every_empty_list(self):
        data = fixtures.TINY
        t = self.terminal(files=data.files())
        enter_subsetting(t)
        press = " " * 19 + "Press any key."
        choose_subset(t, 7, 1)
        t.wait_rows({19: "", 20: "     No countries have been selected.",
                     21: "     No years have been selected.",
                     22: "     No variables have been selected.", 23: "", 24: press},
                    what="the three messages")
        t.type("x")
        wait_subset_menu(t, 1)

        tick(t, country_list(data), 1, {1}, current=1)
        tick(t, variable_list(data), 3, {1}, current=1)
        choose_subset(t, 7, 3)
        t.wait_rows({19: "", 20: "     No years have been selected.", 21: "", 22: press,
                     23: ""}, what="the message on the years alone")
        t.type("x")
        wait_subset_menu(t, 1)

        # Ticks there, then cleared: the clear item makes the list count as empty again.
        tick(t, year_list(data), 2, {2}, current=1)
        choose_subset(t, 5, 2)
        wait_subset_menu(t, 5)
        choose_subset(t, 7, 5)
        t.wait_rows({20: "     No years have been selected.", 21: "", 22: press},
                    what="the message after clearing the years")
        t.type("x")
        wait_subset_menu(t, 1)
        self.assertEqual(sorted(t.data_listing()), ["ZEM56.IDX", "zem56.asc"])

    def test_the_data_file_name_is_refused_as_the_output(self):
        data = fixtures.TINY
        t = self.terminal(files=data.files())
        enter_subsetting(t)
        self.tick_tiny(t)
        choose_subset(t, 7, 3)
        # The name itself, and another way to the same file (refused too, so that the data
        # file cannot be emptied while it is read).
        for name in ("zem56.asc", "./zem56.asc"):
            answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, name)
            t.wait_rows({8: OUTPUT_PROMPT + name, 9: "",
                         10: "The file cannot be the same as the input file.",
                         20: "", 21: " " * 19 + "Press any key."}, what="the same-name refusal")
            t.type("x")
            # A fresh attempt on a cleared screen.
            t.wait_rows({3: SUBSET_PROMPT_TITLE, 8: OUTPUT_PROMPT, 10: "", 21: ""},
                        what="a new attempt on a cleared screen")
        t.enter()  # an empty name gives up
        wait_subset_menu(t, 7)
        self.assertEqual(t.data_listing(), {n: c.encode() for n, c in data.files().items()})

    def test_overwrite_answered_no_keeps_the_file(self):
        data = fixtures.TINY
        files = dict(data.files(), **{"old.txt": "keep me\r\n"})
        t = self.terminal(files=files)
        enter_subsetting(t)
        self.tick_tiny(t)
        choose_subset(t, 7, 3)
        answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, "old.txt")
        t.wait_rows({10: "File exists.", 11: "Overwrite it? (y/n)"},
                    what="the overwrite question")
        t.type("n")
        wait_subset_menu(t, 7)  # no header question
        self.assertEqual(t.data_listing(), {n: c.encode() for n, c in files.items()})
        # The data file is still open and read from its start by the next run.
        run_subsetting(t, "new.txt", header=True)
        self.assertEqual(t.read_file("new.txt"), TINY_SUBSET)

    def test_giving_up_after_a_failed_create_then_a_run(self):
        data = fixtures.TINY
        t = self.terminal(files=data.files())
        enter_subsetting(t)
        self.tick_tiny(t)
        choose_subset(t, 7, 3)
        answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, "no/such/folder.txt")
        t.wait_rows({10: "File error.", 11: "Try again? (y/n)"}, what="the create failure")
        t.type("y")
        wait_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT)
        t.type("no/such/folder.txt")
        t.enter()
        t.wait_rows({10: "File error.", 11: "Try again? (y/n)"}, what="the create failure")
        t.type("n")
        wait_subset_menu(t, 7)
        # The prompt closed the data file on that way out; the next run must read it afresh.
        run_subsetting(t, "after.txt", header=True)
        self.assertEqual(t.read_file("after.txt"), TINY_SUBSET)


if __name__ == "__main__":
    unittest.main()
