"""Where the output goes: the terminal itself as the output file, file names beyond ASCII in
the locale's encoding, and a reader so slow that the writes block while the progress shows."""

import fcntl
import os
import time
import unittest

import fixtures
from harness import TerminalTestCase
from screens import (CONVERT_PROMPT_TITLE, HEADER_QUESTION, INPUT_PROMPT, OUTPUT_PROMPT,
                     SUBSET_ITEMS, SUBSET_PROMPT_TITLE, SUBSET_TITLE, answer_prompt,
                     choose_main, choose_subset, country_list, enter_subsetting, menu_highlight,
                     menu_rows, move_to, variable_list, wait_options, wait_prompt,
                     wait_subset_menu, year_list)


def subset_into_existing_file(t, data, countries, years, output_name, header):
    """From the main screen: ticks the countries, the years and every variable, and runs the
    subsetting into a file that exists (the overwrite question is answered yes)."""
    enter_subsetting(t)
    current = 1
    for item, select_list, entries in ((1, country_list(data), countries),
                                       (2, year_list(data), years),
                                       (3, variable_list(data), range(1, data.variable_count + 1))):
        choose_subset(t, item, current)
        select_list.tick(t, entries)
        t.esc()
        wait_subset_menu(t, item)
        current = item
    choose_subset(t, 7, current)
    answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, output_name)
    t.wait_rows({10: "File exists.", 11: "Overwrite it? (y/n)"},
                what=f"the overwrite question for {output_name}")
    t.type("y")
    t.wait_rows({3: HEADER_QUESTION}, what="the header question")
    t.type("y" if header else "n")


def subset_menu_screen():
    """Every row of the subsetting menu: nothing else stands on the screen."""
    rows = {r: "" for r in range(1, 26)}
    rows[1] = SUBSET_TITLE
    rows.update(menu_rows(SUBSET_ITEMS, 13, 7))
    return rows


class WideValues(fixtures.DataSet):
    """Long data lines: wide value columns, so that a few countries fill the output buffer."""

    @staticmethod
    def value_column(j, i, k):
        return fixtures.value(j, i, k).rjust(70)


class OutputFilesTest(TerminalTestCase):
    # ---- the terminal itself as the output file -------------------------------------------

    def test_the_terminal_as_the_output_file(self):
        data = fixtures.TINY
        t = self.terminal(files=data.files())
        subset_into_existing_file(t, data, [1, 2], [1, 2, 3], "/dev/tty", header=True)
        # The subset lines went over the screen; the menu's screen clears them away.
        menu = subset_menu_screen()
        highlight = menu_highlight(SUBSET_ITEMS, 13, 7, 7)
        t.wait_rows(menu, highlight, what="the subsetting menu and nothing else")

        # Output from elsewhere, then Ctrl-L: the whole screen comes back, and the menu takes
        # no notice of the key.
        with open(t.pane_tty(), "wb") as tty:
            tty.write(b"\r\n\r\n\r\nFOREIGN TEXT")
        t.wait_text("FOREIGN TEXT")
        t.keys("C-l")
        t.wait_rows(menu, highlight, what="the subsetting menu repainted whole")
        t.keys("Up")
        wait_subset_menu(t, 6)

    # ---- file names beyond ASCII ----------------------------------------------------------

    def test_file_names_beyond_ascii(self):
        content = fixtures.TINY.data_file()
        with self.subTest("a UTF-8 locale: the names the user saw"):
            t = self.terminal(files={"données é.asc": content})
            choose_main(t, 2)
            answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "données é.asc")
            # The same file by another name is refused, which takes the name to the system.
            answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "./données é.asc")
            t.wait_rows({10: "The file cannot be the same as the input file."},
                        what="the refusal of the input file")
            t.wait_text("Press any key.")
            t.type("x")
            # The euro sign has no code page 437 form: it is ignored like any key without
            # meaning, and the name stays 7 characters, one cell each.
            wait_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT)
            t.type("a€é-ü.txt")
            wait_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "aé-ü.txt")
            t.enter()
            wait_options(t, current=1)
            move_to(t, 4)
            wait_options(t, current=4)
            t.enter()
            choose_main(t, 3, current=2)
            self.assertEqual(t.wait_exit(), 0)
            names = sorted(os.listdir(os.fsencode(t.data)))
            self.assertEqual(names, sorted(["données é.asc".encode(), "aé-ü.txt".encode()]))
            self.assertTrue(t.read_file("aé-ü.txt").endswith(b"\r\n"))

        with self.subTest("the C locale: bytes pass unchanged"):
            t = self.terminal(files={"in.asc": content}, locale="C")
            choose_main(t, 2)
            answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, "in.asc")
            wait_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT)
            t.send_hex(b"\xe9-x.txt")  # Latin-1 e acute: code page 437 byte 130
            wait_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, "e-x.txt")  # its stand-in
            t.enter()
            wait_options(t, current=1)
            move_to(t, 5)
            wait_options(t, current=5)
            t.enter()  # back without converting: the file stays, empty
            choose_main(t, 3, current=2)
            self.assertEqual(t.wait_exit(), 0)
            self.assertEqual(sorted(os.listdir(os.fsencode(t.data))),
                             sorted([b"\x82-x.txt", b"in.asc"]))

    # ---- writes that block ----------------------------------------------------------------

    def test_the_progress_shows_while_the_writes_block(self):
        # 30 countries of 20 years; a data line is about 235 bytes, a country 4.7 KB.
        data = WideValues(countries=30, years=20, first_year=1951,
                          variables=["POP", "GDP", "CPI"])
        files = data.files()
        t = self.terminal(files=files)
        os.mkfifo(t.path("out.fifo"))
        reader = os.open(t.path("out.fifo"), os.O_RDONLY | os.O_NONBLOCK)
        self.addCleanup(os.close, reader)
        fcntl.fcntl(reader, fcntl.F_SETPIPE_SZ, 4096)  # the least a pipe holds

        countries = list(range(11, 27))
        subset_into_existing_file(t, data, countries, range(1, 21), "out.fifo", header=False)

        expected = "".join(data.data_line(j, i).lstrip() + "\r\n"
                           for j in countries for i in range(1, 21)).encode()
        # The first write out of the full 64 KB buffer blocks at once (the pipe takes one
        # page): the run stands in the country of the buffer's next byte, and the display
        # shows the last tenth country before it.
        line = expected[:64 * 1024].count(b"\r\n")
        reached = countries[line // 20]
        shown = reached // 10 * 10
        percent = f"{int(shown * 100 / countries[-1] + 0.5):2d}"
        t.wait_rows({3: f"Subsetting data...{percent} Percent Complete..."},
                    what=f"the progress of country {shown} while the run waits in country "
                         f"{reached}")

        received = b""
        deadline = time.monotonic() + 20
        while len(received) < len(expected):
            self.assertLess(time.monotonic(), deadline, "the output stopped coming")
            try:
                chunk = os.read(reader, 1 << 16)
            except BlockingIOError:
                time.sleep(0.005)
                continue
            if not chunk:
                break
            received += chunk
        self.assertEqual(received, expected)
        wait_subset_menu(t, 7)


if __name__ == "__main__":
    unittest.main()
