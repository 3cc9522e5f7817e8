"""A full disk under the output file: the run-time error stop, readable in the shell."""

import re
import unittest

import fixtures
from harness import TerminalTestCase
from screens import (CONVERT_PROMPT_TITLE, HEADER_QUESTION, INPUT_PROMPT, OUTPUT_PROMPT,
                     SUBSET_PROMPT_TITLE, answer_prompt, choose_main, choose_subset,
                     country_list, enter_subsetting, move_to, variable_list, wait_options,
                     wait_subset_menu, year_list)

RUNTIME_ERROR_101 = re.compile(r"Runtime error 101 at [0-9A-Fa-f]{4}:[0-9A-Fa-f]{4}\.")


class DiskFullTest(TerminalTestCase):
    def assertStoppedWith101(self, t):
        self.assertEqual(t.wait_exit(), 101)
        t.wait(lambda s: any(RUNTIME_ERROR_101.search(row) for row in s.rows),
               '"Runtime error 101 at XXXX:XXXX." on the screen')
        self.assertTerminalRestored(t)

    def answer_overwrite_yes(self, t):
        t.wait_rows({10: "File exists.", 11: "Overwrite it? (y/n)"},
                    what="the overwrite question for /dev/full")
        t.type("y")

    def test_subset_output_on_a_full_disk(self):
        data = fixtures.TINY
        t = self.terminal(files=data.files())
        enter_subsetting(t)
        current = 1
        for item, select_list in ((1, country_list(data)), (2, year_list(data)),
                                  (3, variable_list(data))):
            choose_subset(t, item, current)
            select_list.tick(t, range(1, select_list.count + 1))
            t.esc()
            wait_subset_menu(t, item)
            current = item
        choose_subset(t, 7, current)
        answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, "/dev/full")
        self.answer_overwrite_yes(t)
        t.wait_rows({3: HEADER_QUESTION}, what="the header question")
        t.type("y")
        self.assertStoppedWith101(t)
        self.assertEqual(t.read_file("zem56.asc"), data.data_file().encode())

    def test_converted_output_on_a_full_disk(self):
        t = self.terminal(files={"in.asc": fixtures.TINY.data_file()})
        choose_main(t, 2)
        answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "in.asc")
        answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "/dev/full")
        self.answer_overwrite_yes(t)
        wait_options(t, current=1)
        move_to(t, 4)
        wait_options(t, current=4)
        t.enter()
        self.assertStoppedWith101(t)


if __name__ == "__main__":
    unittest.main()
