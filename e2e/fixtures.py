"""Small synthetic data sets in the program's index and data file formats.

The index file "ZEM56.IDX" is one stream of characters: the four counts, then the country
records (3-character code, 14-character name) and the variable records (6 characters) with
no separator and no line end between them. The first code begins with the blank that ends
the first year, so every code here is a blank and two letters. The data file "zem56.asc" has
one line for each country and year, country by country, years ascending, in CR LF lines.

Values are made so that a line can be read by eye: the value of variable k for country j in
the year with index i is "k" followed by j (two digits), a full stop and i (two digits), e.g.
"203.01"; it is the missing value "." when j + i + k is a multiple of 7. Each variable column
has a width of its own, so the blanks in front of a value tell its column.
"""

CRLF = "\r\n"
VALUE_WIDTHS = (9, 10, 8, 11, 9, 10)  # column width of variable k (cycled)


def country_code(j):
    return " " + chr(ord("A") + (j - 1) // 26) + chr(ord("A") + (j - 1) % 26)


def country_name(j):
    return f"Country {j:02d}"


def value(j, i, k):
    return "." if (j + i + k) % 7 == 0 else f"{k}{j:02d}.{i:02d}"


# The glyphs the screen draws for the bytes 0 to 31 (0 as a blank) and 127.
LOW_GLYPHS = " \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"


def screen_text(text):
    """The text (one character a byte) as the screen draws it in the UTF-8 locale."""
    return "".join(LOW_GLYPHS[ord(c)] if ord(c) < 32 else "\u2302" if ord(c) == 127
                   else c.encode("latin-1").decode("cp437") for c in text)


class DataSet:
    def __init__(self, countries, years, first_year, variables, names=None, codes=None,
                 data_names=None):
        self.country_count = countries
        self.names = dict(names or {})  # {j: name} for countries not named "Country jj"
        self.codes = dict(codes or {})  # {j: code} for countries not coded country_code(j)
        # {j: name} where the data file's lines name a country otherwise than the index
        self.data_names = dict(data_names or {})
        self.year_count = years
        self.first_year = first_year
        self.variable_names = list(variables)  # each at most 6 characters

    @property
    def variable_count(self):
        return len(self.variable_names)

    def index_file(self):
        head = f"{self.country_count} {self.variable_count} {self.year_count} {self.first_year}"
        countries = "".join(self.country_code(j) + self.country_name(j).ljust(14)
                            for j in range(1, self.country_count + 1))
        variables = "".join(name.ljust(6) for name in self.variable_names)
        # The blank that ends the first year is the first character of the first code.
        return head + countries + variables + CRLF

    def country_name(self, j):
        return self.names.get(j, country_name(j))

    def country_code(self, j):
        return self.codes.get(j, country_code(j))

    def line_number(self, j, i):
        return (j - 1) * self.year_count + i

    def line_start(self, j, i):
        """The line number, the name and the year of a data line."""
        name = self.data_names.get(j, self.country_name(j))
        return (f"{self.line_number(j, i):5d}  \"{name}\"  "
                f"{self.first_year + i - 1}")

    @staticmethod
    def value_column(j, i, k):
        """The value of variable k with the blanks in front of it."""
        return value(j, i, k).rjust(VALUE_WIDTHS[(k - 1) % len(VALUE_WIDTHS)])

    def data_line(self, j, i):
        """The data line of country j in the year with index i (both from 1), no line end."""
        return self.line_start(j, i) + "".join(
            self.value_column(j, i, k) for k in range(1, self.variable_count + 1))

    def data_file(self):
        return "".join(self.data_line(j, i) + CRLF
                       for j in range(1, self.country_count + 1)
                       for i in range(1, self.year_count + 1))

    def files(self):
        return {"ZEM56.IDX": self.index_file(), "zem56.asc": self.data_file()}

    # What the selection lists show for an entry (without the mark).
    def country_label(self, j):
        # A name byte shows as its code page 437 glyph in the UTF-8 locale.
        return screen_text(self.country_code(j)) + "  " + screen_text(self.country_name(j).ljust(14))

    def year_label(self, i):
        return str(self.first_year + i - 1)

    def variable_label(self, k):
        return self.variable_names[k - 1].ljust(6)


# 30 countries (3 pages), 12 years (2 pages), 4 variables (1 page).
PAGED = DataSet(countries=30, years=12, first_year=1981, variables=["POP", "GDP", "CPI", "EXPORT"])
# The least that opens the subsetting screen.
TINY = DataSet(countries=2, years=3, first_year=1990, variables=["POP", "GDP"])
# The largest the tables hold: 250 countries (18 pages), 100 years (10 pages).
LARGEST = DataSet(countries=250, years=100, first_year=1901, variables=["POP", "GDP"])
