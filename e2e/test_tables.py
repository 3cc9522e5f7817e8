"""Tables for the analysis tools: `zem56 subset --format` and `zem56 convert --format`, read
back with Python's csv module and compared row by row with the fields of the same lines in the
data line layout, taken apart here by a reading of that layout of its own.

The subset files that `convert` reads are made on the screens; the subsets in the data line
layout that the tables are checked against come from `zem56 subset`, which writes what the
screens write.
"""

import csv
import io
import os
import re
import subprocess
import unittest

import fixtures
from harness import BINARY, TerminalTestCase
from screens import (country_list, enter_subsetting, run_subsetting, tick, variable_list,
                     year_list)

# A country name holding a comma, one with a code page 437 byte (0x93, o with a circumflex),
# a variable name holding a comma and one holding a double quote.
DATA = fixtures.DataSet(countries=4, years=5, first_year=1990,
                        variables=["POP", "GDP,PC", 'SH"ARE', "CPI"],
                        names={2: "Korea, Rep.", 3: "C\x93te d'Iv."})

# The line number, the name in double quotes and the year, then the values; blanks between.
DATA_LINE = re.compile(r' *([^ "]+) *"([^"]*)" *([^ "]+)(.*)')


def layout_rows(text, missing):
    """The rows a table must hold for a text in the data line layout: the line number, the
    name without its blanks, the year and the values, a lone "." after the name as missing."""
    rows = []
    for line in text.split("\r\n")[:-1]:
        number, name, year, rest = DATA_LINE.fullmatch(line).groups()
        values = [year] + [v for v in rest.split(" ") if v]
        rows.append([number, name.strip(" ")] + [missing if v == "." else v for v in values])
    return rows


def header_names(variables):
    return ["Line", "Country", "Year"] + [DATA.variable_names[k - 1] for k in variables]


def run(folder, *args, stdin=None):
    done = subprocess.run([BINARY, *args], cwd=folder, input=stdin, capture_output=True)
    if done.returncode != 0:
        raise AssertionError(f"zem56 {' '.join(args)}: {done.stderr.decode(errors='replace')}")
    return done.stdout


def read_table(raw, table_format):
    """The rows as Python's csv module reads them from the bytes, which must be UTF-8."""
    text = raw.decode("utf-8")
    if table_format == "csv":
        return list(csv.reader(io.StringIO(text, newline=""), strict=True))
    return list(csv.reader(io.StringIO(text, newline=""), delimiter="\t",
                           quoting=csv.QUOTE_NONE, strict=True))


# Subsets as tables: (name, selection, table options, variables ticked, missing text).
SUBSET_CASES = [
    ("csv with its header row", ["-c", "all", "-y", "all", "-v", "all"], ["--format", "csv"],
     [1, 2, 3, 4], ""),
    ("csv without it", ["-c", "AB,AC", "-y", "1991-1993", "-v", "GDP,PC,cpi"],
     ["--format", "csv", "--no-header"], [2, 4], ""),
    ("csv with NA", ["-c", "AA,AC", "-y", "all", "-v", "all"],
     ["--format", "csv", "--missing", "NA"], [1, 2, 3, 4], "NA"),
    ("csv with CR LF and a missing text holding a comma", ["-c", "all", "-y", "all", "-v", "all"],
     ["--format", "csv", "--crlf", "--missing", "N,A"], [1, 2, 3, 4], "N,A"),
    ("tsv with its header row", ["-c", "all", "-y", "1990,1994", "-v", 'pop,SH"ARE'],
     ["--format", "tsv"], [1, 3], ""),
    ("tsv with CR LF and NA, without the header row", ["-c", "all", "-y", "all", "-v", "all"],
     ["--format", "TSV", "--crlf", "--no-header", "--missing", "NA"], [1, 2, 3, 4], "NA"),
]


class TablesTest(TerminalTestCase):
    def check_table(self, raw, table_format, crlf, header, rows):
        self.assertEqual(raw.count(b"\n"), len(rows) + (1 if header else 0))
        if crlf:
            self.assertEqual(raw.count(b"\r\n"), raw.count(b"\n"), "every line ends in CR LF")
        else:
            self.assertNotIn(b"\r", raw, "lines end in LF")
        table = read_table(raw, table_format)
        if header:
            self.assertEqual(table[0], header)
            table = table[1:]
        self.assertEqual(table, rows)

    def test_subsets_as_tables(self):
        t = self.terminal(files=DATA.files(), start=False)
        folder = t.data
        for name, selection, options, variables, missing in SUBSET_CASES:
            with self.subTest(name):
                layout = run(folder, "subset", *selection).decode("cp437")
                raw = run(folder, "subset", *selection, *options)
                table_format = options[1].lower()
                header = None if "--no-header" in options else header_names(variables)
                self.check_table(raw, table_format, "--crlf" in options, header,
                                 layout_rows(layout, missing))
                # The same table as that of the subset file with its header line.
                with_header = run(folder, "subset", *selection, "--header")
                self.assertEqual(run(folder, "convert", *options, "-", stdin=with_header), raw)
        # Every name as the tables are read: the comma and the double quote kept, the code
        # page byte as its UTF-8 character.
        table = read_table(run(folder, "subset", "-c", "AB,AC", "-y", "1990", "-v", "all",
                               "--format", "csv"), "csv")
        self.assertEqual(table[0], ["Line", "Country", "Year", "POP", "GDP,PC", 'SH"ARE', "CPI"])
        self.assertEqual([row[1] for row in table[1:]], ["Korea, Rep.", "C\u00f4te d'Iv."])

    def test_the_data_file_as_a_table(self):
        t = self.terminal(files=DATA.files(), start=False)
        layout = DATA.data_file().encode("latin-1").decode("cp437")
        # The data file has no header line: its header row names the variables of the index
        # file, read here off the index's last 6-character fields.
        index = DATA.index_file().rstrip("\r\n")
        count = int(index.split()[1])
        names = [index[len(index) - 6 * (count - k):][:6].strip() for k in range(count)]
        header = ["Line", "Country", "Year"] + names
        os.makedirs(os.path.join(t.data, "copy"))
        with open(os.path.join(t.data, "copy", "zem56.asc"), "w", newline="",
                  encoding="latin-1") as copy:
            copy.write(DATA.data_file())
        cases = [
            ("csv beside its index", ["--format", "csv", "zem56.asc"], None, header, ""),
            ("tsv with NA", ["--format", "tsv", "--missing", "NA", "zem56.asc"], None, header,
             "NA"),
            ("without the header row", ["--format", "csv", "--no-header", "zem56.asc"], None,
             None, ""),
            ("from a folder below", ["--format", "csv", "../zem56.asc"], "copy", header, ""),
            ("a copy with no index beside it", ["--format", "csv", "copy/zem56.asc"], None,
             None, ""),
            ("a copy and the index -d names", ["--format", "csv", "-d", ".", "copy/zem56.asc"],
             None, header, ""),
            ("standard input and the index -d names", ["--format", "tsv", "-d", "..", "-"],
             "copy", header, ""),
        ]
        for name, args, folder, expected_header, missing in cases:
            with self.subTest(name):
                where = os.path.join(t.data, folder) if folder else t.data
                stdin = DATA.data_file().encode("latin-1") if args[-1] == "-" else None
                raw = run(where, "convert", *args, stdin=stdin)
                self.check_table(raw, args[1], False, expected_header,
                                 layout_rows(layout, missing))

    def test_subset_files_made_on_the_screens_as_tables(self):
        t = self.terminal(files=DATA.files())
        enter_subsetting(t)
        tick(t, country_list(DATA), 1, {2, 3}, current=1)
        tick(t, year_list(DATA), 2, {1, 2, 5}, current=1)
        tick(t, variable_list(DATA), 3, {2, 3}, current=2)
        run_subsetting(t, "with.txt", header=True, current=3)
        run_subsetting(t, "without.txt", header=False)
        lines = t.read_file("without.txt").decode("cp437")
        self.assertEqual(t.read_file("with.txt").decode("cp437").split("\r\n", 1)[1], lines)
        rows = layout_rows(lines, "")
        self.assertEqual(len(rows), 6)
        header = header_names([2, 3])
        cases = [
            ("with.txt", ["--format", "csv"], header),
            ("with.txt", ["--format", "tsv", "--crlf"], header),
            ("with.txt", ["--format", "csv", "--no-header"], None),
            ("without.txt", ["--format", "csv"], None),
            ("without.txt", ["--format", "tsv"], None),
        ]
        for input_name, options, expected_header in cases:
            with self.subTest(input=input_name, options=options):
                raw = run(t.data, "convert", *options, input_name)
                self.check_table(raw, options[1], "--crlf" in options, expected_header, rows)


if __name__ == "__main__":
    unittest.main()
