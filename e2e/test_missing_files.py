"""The subsetting screen when a file of the data set is missing, and the next visit after it."""

import unittest

import fixtures
from harness import TerminalTestCase
from screens import choose_main, wait_main_menu, wait_subset_menu

ASC_MISSING = "ZEM56.ASC missing or unreadable."
IDX_MISSING = "ZEM56.IDX missing or unreadable."


class MissingFilesTest(TerminalTestCase):
    def wait_message(self, t, message):
        t.wait_rows({1: "", 2: "", 3: "File Error.", 4: "", 5: message, 6: "",
                     7: " " * 19 + "Press any key.", 8: ""},
                    what="the missing-file screen")

    def test_each_missing_file_is_reported_until_it_is_there(self):
        files = fixtures.TINY.files()
        cases = [("no files at all", [], ASC_MISSING),
                 ("data file missing", ["ZEM56.IDX"], ASC_MISSING),
                 ("index file missing", ["zem56.asc"], IDX_MISSING)]
        for name, present, message in cases:
            with self.subTest(name):
                t = self.terminal(files={n: files[n] for n in present})
                for _ in range(2):  # the next visit tries again and fails again
                    choose_main(t, 1)
                    self.wait_message(t, message)
                    t.type("x")
                    wait_main_menu(t, 1)
                for n in files:
                    t.write_file(n, files[n])
                choose_main(t, 1)
                wait_subset_menu(t, 1)
                self.assertEqual(t.data_listing(), {n: files[n].encode() for n in files},
                                 "the data set's files are only read")


if __name__ == "__main__":
    unittest.main()
