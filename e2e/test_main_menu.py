"""The title screen, the main menu's keys and the way out through "Exit to DOS"."""

import unittest

from harness import BLACK, BRIGHT_WHITE, PROMPT, UNKNOWN, TerminalTestCase
from screens import MAIN_ITEMS, wait_main_menu


class MainMenuTest(TerminalTestCase):
    def test_title_screen_in_bright_white_on_black(self):
        t = self.terminal()
        screen = wait_main_menu(t, 1)
        # The maker's line is our own text; it starts at column 15 of row 5.
        self.assertEqual(screen.text_at(1, 5, 14), " " * 14)
        self.assertNotEqual(screen.text_at(15, 5, 1), " ")
        self.assertEqual(screen.cursor, (13, 10), "cursor on the highlighted item")
        highlight = {(13 + n, 10) for n in range(len(MAIN_ITEMS[0]))}
        for row in range(1, 26):
            for column in range(1, 81):
                cell = screen.cells[row - 1][column - 1]
                fg, bg = cell.colours()
                if (column, row) in highlight or bg == UNKNOWN:
                    continue
                self.assertEqual(bg, BLACK, f"background at column {column}, row {row}")
                if cell.char != " ":
                    self.assertEqual(fg, BRIGHT_WHITE, f"foreground at column {column}, row {row}")

    def test_cursor_keys_move_the_highlight_and_other_keys_do_nothing(self):
        t = self.terminal()
        wait_main_menu(t, 1)
        steps = [("Down", 2), ("Down", 3), ("Down", 1), ("Up", 3), ("Left", 2), ("Right", 3),
                 ("Home", 1), ("End", 3), ("PPage", 1), ("NPage", 3), ("Up", 2)]
        for key, item in steps:
            with self.subTest(key=key, item=item):
                t.keys(key)
                wait_main_menu(t, item)
        # Keys with a meaning elsewhere but none here: nothing is written, the menu stays.
        t.type("a5 ")
        t.keys("Tab", "BSpace", "F1", "F10", "Insert", "DC", "Up")
        wait_main_menu(t, 1)

    def test_esc_redraws_with_the_first_item_highlighted(self):
        t = self.terminal()
        wait_main_menu(t, 1)
        t.keys("End")
        wait_main_menu(t, 3)
        t.esc()
        wait_main_menu(t, 1)
        self.assertIsNone(t.exit_status(), "Esc must not end the program")

    def test_exit_to_dos_clears_the_screen_and_ends_with_status_0(self):
        t = self.terminal()
        wait_main_menu(t, 1)
        t.keys("Down", "Down")
        wait_main_menu(t, 3)
        t.enter()
        self.assertEqual(t.wait_exit(), 0)
        screen = t.wait_text(PROMPT.strip(), 1, 13)
        self.assertEqual(screen.rows, [""] * 12 + [PROMPT.strip()] + [""] * 12,
                         "a cleared screen with the shell's prompt at column 1, row 13")
        self.assertEqual(screen.cursor, (len(PROMPT) + 1, 13))
        for cell in screen.cells[12][:len(PROMPT)]:
            self.assertEqual(cell.colours(), (None, None), "the shell gets default colours")
        self.assertTerminalRestored(t)


if __name__ == "__main__":
    unittest.main()
