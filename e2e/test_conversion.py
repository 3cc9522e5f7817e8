"""Format conversion from the main menu: the options screens and the converted file."""

import unittest

from harness import TerminalTestCase
from screens import (CONVERT_PROMPT_TITLE, MARKER_DIALOG, OUTPUT_PROMPT, QUOTES_DIALOG,
                     SEPARATOR_DIALOG, answer_prompt, choose_main, move_to, start_conversion,
                     wait_dialog, wait_main_menu, wait_options)

# A full line with a missing value, ".5" and ".."; an empty line; a line number and a name
# alone; a "." line number and year; seventeen value fields; the header line of a subset file.
INPUT = (b'    1  "Land A"  1990     12.5         .     .5     ..\r\n'
         b'\r\n'
         b'    3  "Land B"\r\n'
         b'    .  "Dot Land"      .      7\r\n'
         b'    5  "Long"  1990  1  2  3  4  5  6  7  8  9  10  11  12  13  14  15  16\r\n'
         b'"Line"\t"Country"\t"Year"\t"GDP   "\r\n')

LONG_VALUES = [b"1990"] + [str(n).encode() for n in range(1, 17)]

# Worked out by hand: fields joined by two blanks, the name in double quotes, a lone "." after
# the name replaced by the default marker; the header line's first field is empty, its name
# "Line", and its only value field the tab in front of "Country".
DEFAULT_OUTPUT = (b'1  "Land A"  1990  12.5  "   ."  .5  ..\r\n'
                  b'  ""  \r\n'
                  b'3  "Land B"  \r\n'
                  b'.  "Dot Land"  "   ."  7\r\n'
                  b'5  "Long"  ' + b"  ".join(LONG_VALUES) + b'\r\n'
                  b'  "Line"  \t\r\n')

# The same with the marker "n/a-mis" (typed as eight characters, seven kept), the name in
# apostrophes and three blanks between the fields.
CHANGED_OUTPUT = (b"1   'Land A'   1990   12.5   n/a-mis   .5   ..\r\n"
                  b"   ''   \r\n"
                  b"3   'Land B'   \r\n"
                  b".   'Dot Land'   n/a-mis   7\r\n"
                  b"5   'Long'   " + b"   ".join(LONG_VALUES) + b"\r\n"
                  b"   'Line'   \t\r\n")


def choose(t, item, current, wait_current):
    """Moves a menu from `current` to `item` (waiting with `wait_current`) and presses Enter."""
    if item != current:
        move_to(t, item)
        wait_current(item)
    t.enter()


class ConversionTest(TerminalTestCase):
    def test_conversion_with_the_defaults(self):
        t = self.terminal(files={"in.asc": INPUT})
        start_conversion(t, "in.asc", "out.txt")
        wait_options(t, current=1)
        choose(t, 4, 1, lambda n: wait_options(t, current=n))
        wait_main_menu(t, 2)
        self.assertEqual(t.read_file("out.txt"), DEFAULT_OUTPUT)
        self.assertEqual(t.read_file("in.asc"), INPUT)

    def test_conversion_with_every_setting_changed(self):
        t = self.terminal(files={"in.asc": INPUT})
        start_conversion(t, "in.asc", "out.txt")
        labels = ['"   ."', '"', "Spaces"]

        wait_options(t, labels, 1, default_note=True)
        t.enter()
        wait_dialog(t, *MARKER_DIALOG)
        t.keys("End")
        t.wait_rows({2: MARKER_DIALOG[0]}, highlight=(13, 11, "Other"), what="Other chosen")
        t.enter()
        t.wait_rows({1: "", 2: MARKER_DIALOG[0], 3: "",
                     4: "Item must be no longer than 7 characters.", 5: "Enter item: "},
                    what="the Other screen of the marker")
        t.type("n/a-miss")
        t.enter()
        labels[0] = "n/a-mis"
        wait_options(t, labels, 1, default_note=False)

        choose(t, 2, 1, lambda n: wait_options(t, labels, n, default_note=False))
        wait_dialog(t, *QUOTES_DIALOG)  # opens on its first item, not on the current one
        t.keys("Down")
        t.wait_rows({2: QUOTES_DIALOG[0]}, highlight=(13, 8, "'"), what="the apostrophe")
        t.enter()
        labels[1] = "'"
        wait_options(t, labels, 2, default_note=False)

        choose(t, 3, 2, lambda n: wait_options(t, labels, n, default_note=False))
        wait_dialog(t, *SEPARATOR_DIALOG)
        t.keys("Down")
        t.wait_rows({2: SEPARATOR_DIALOG[0]}, highlight=(13, 8, "Spaces"), what="Spaces")
        t.enter()
        t.wait_rows({1: "", 2: SEPARATOR_DIALOG[0], 3: "", 4: "How many spaces? "},
                    what="the question for the count of blanks")
        t.type("8")
        t.enter()
        t.wait_rows({4: "How many spaces? 8", 5: "     Must be in the range 1--7.  Re-enter: "},
                    what="8 refused")
        t.type("3")
        t.enter()
        wait_options(t, labels, 3, default_note=False)  # the label stays "Spaces"

        choose(t, 4, 3, lambda n: wait_options(t, labels, n, default_note=False))
        wait_main_menu(t, 2)
        self.assertEqual(t.read_file("out.txt"), CHANGED_OUTPUT)

    def test_leaving_the_options_without_converting(self):
        cases = [("Return to Main Menu", "new.txt", None),
                 ("Esc after a dialog left with Esc", "old.txt", b"former content\r\n")]
        for name, output, before in cases:
            with self.subTest(name):
                files = {"in.asc": INPUT}
                if before is not None:
                    files[output] = before
                t = self.terminal(files=files)
                choose_main(t, 2)
                answer_prompt(t, CONVERT_PROMPT_TITLE, "Please enter the input file's name: ",
                              "in.asc")
                answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, output)
                if before is not None:
                    t.wait_rows({10: "File exists.", 11: "Overwrite it? (y/n)"},
                                what="the overwrite question")
                    t.type("y")
                    wait_options(t, current=1)
                    choose(t, 3, 1, lambda n: wait_options(t, current=n))
                    wait_dialog(t, *SEPARATOR_DIALOG)
                    t.esc()
                    # Nothing changed, but the note on the default conversion is gone.
                    wait_options(t, current=3, default_note=False)
                    t.esc()
                else:
                    wait_options(t, current=1)
                    choose(t, 5, 1, lambda n: wait_options(t, current=n))
                wait_main_menu(t, 2)
                self.assertEqual(t.read_file(output), b"", "created, and left empty")
                self.assertEqual(t.read_file("in.asc"), INPUT)


if __name__ == "__main__":
    unittest.main()
