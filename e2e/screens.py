"""What the program's screens look like, and the walks through them that tests share.

Every helper waits for the screen it expects before it returns, so a test is a sequence of
"press this, then see that", and a failure says which screen did not come.
"""

MAIN_TITLE = "ZEM 5.6:  Subsetting and Format Conversion Program"
MAIN_ITEMS = ("Output a Subset of ZEM 5.6", "Change the Format of a ZEM 5.6 ASCII File",
              "Exit to DOS")
HELP = "   Use cursor control keys for selection, <Enter> to select."

SUBSET_TITLE = "Obtain a Subset of ZEM5.6"
SUBSET_ITEMS = ("Select Countries", "Select Years", "Select Variables",
                "Clear Country Selection List", "Clear Year Selection List",
                "Clear Variable Selection List", "Perform Subsetting", "Return to Main Menu")
SUBSET_PROMPT_TITLE = "Subset ZEM5.6 Data"
CONVERT_PROMPT_TITLE = "Change Format of ZEM5.6 ASCII File"
INPUT_PROMPT = "Please enter the input file's name: "
OUTPUT_PROMPT = "Please enter the output file's name: "
HEADER_QUESTION = "List variable names on first line of file? (y/n)"

DEFAULT_MARKER = '"   ."'
OPTION_ITEMS = ("Select Symbols to Identify Missing Data, currently:  ",
                "Select Symbols Enclosing Country Name,   currently:  ",
                "Select Column Separators,                currently:  ",
                "Convert the File", "Return to Main Menu (without converting)")
OPTIONS_NOTE = "The file will be converted to the format specified by the menu above."
DEFAULT_NOTE = "  The default conversion will output a Lotus-compatible file."


def menu_rows(items, column, top):
    """The rows a cursor-key menu writes: its items and its help line."""
    rows = {top + n: " " * (column - 1) + text for n, text in enumerate(items)}
    rows[top + len(items)] = ""
    rows[top + len(items) + 1] = ""
    rows[top + len(items) + 2] = HELP
    return rows


def menu_highlight(items, column, top, current):
    return (column, top + current - 1, items[current - 1])


def main_screen_rows():
    """Every row of the main screen but row 5 (the maker's line, our own text)."""
    rows = {r: "" for r in range(1, 26) if r != 5}
    rows[2] = " " * 7 + MAIN_TITLE
    rows[3] = " " * 29 + "Version 3c"
    rows.update(menu_rows(MAIN_ITEMS, 13, 10))
    rows[19] = "  This program may be used to select and output a subset of"
    rows[20] = "   of the original ZEM 5.6 ASCII file or to convert a subset"
    rows[21] = "   into the desired format for use in a specific application."
    return rows


def wait_main_menu(t, current=1, timeout=None):
    return t.wait_rows(main_screen_rows(), menu_highlight(MAIN_ITEMS, 13, 10, current),
                       timeout, what=f"the main screen with item {current} highlighted")


def move_to(t, item):
    """Moves a menu's highlight to `item` from wherever it stands: Home, then Down."""
    t.keys("Home", *(["Down"] * (item - 1)))


def choose_main(t, item, current=1):
    wait_main_menu(t, current)
    move_to(t, item)
    wait_main_menu(t, item)
    t.enter()


# ---- subsetting -----------------------------------------------------------------------------

def wait_subset_menu(t, current=1):
    rows = {1: SUBSET_TITLE}
    rows.update(menu_rows(SUBSET_ITEMS, 13, 7))
    return t.wait_rows(rows, menu_highlight(SUBSET_ITEMS, 13, 7, current),
                       what=f"the subsetting menu with item {current} highlighted")


def choose_subset(t, item, current):
    wait_subset_menu(t, current)
    move_to(t, item)
    wait_subset_menu(t, item)
    t.enter()


class SelectionList:
    """One of the three paged check lists, with the ticks the test has made in it."""

    def __init__(self, kind, count, page_size, page_row, label):
        self.kind, self.count, self.page_size, self.page_row = kind, count, page_size, page_row
        self.label = label
        self.ticked = set()

    @property
    def pages(self):
        return -(-self.count // self.page_size)

    def items(self, page):
        first = (page - 1) * self.page_size + 1
        last = min(page * self.page_size, self.count)
        items = ["Previous Page"] if page > 1 else []
        items += [("X  " if e in self.ticked else "   ") + self.label(e)
                  for e in range(first, last + 1)]
        if page < self.pages:
            items.append("Next Page")
        return items

    def wait_page(self, t, page, current):
        items = self.items(page)
        rows = {1: f"Press <Enter> to Select/Deselect {self.kind}.",
                2: "   Press <Esc> to Return to Menu", 3: "", 4: ""}
        rows.update(menu_rows(items, 13, 5))
        rows[self.page_row] = " " * 39 + f"Page {page}"
        return t.wait_rows(rows, menu_highlight(items, 13, 5, current),
                           what=f"{self.kind} list page {page}, item {current} highlighted")

    def tick(self, t, entries):
        """From page 1 with the first item highlighted (as the list opens), flips `entries`
        page by page, checking the page and the highlight after every key; stays on the page
        of the last one."""
        page, current = 1, 1
        self.wait_page(t, page, current)
        for entry in sorted(entries):
            target_page = (entry - 1) // self.page_size + 1
            while page < target_page:
                last = len(self.items(page))
                if current != last:
                    t.keys("End")
                    self.wait_page(t, page, last)
                t.enter()
                page, current = page + 1, 1
                self.wait_page(t, page, current)
            item = entry - (page - 1) * self.page_size + (1 if page > 1 else 0)
            if current != item:
                move_to(t, item)
                self.wait_page(t, page, item)
            t.enter()
            self.ticked ^= {entry}
            current = min(item + 1, len(self.items(page)))
            self.wait_page(t, page, current)


def country_list(data_set):
    return SelectionList("Country", data_set.country_count, 14, 24, data_set.country_label)


def year_list(data_set):
    return SelectionList("Year", data_set.year_count, 10, 23, data_set.year_label)


def variable_list(data_set):
    return SelectionList("Variable", data_set.variable_count, 14, 24, data_set.variable_label)


def wait_prompt(t, title, prompt, typed=""):
    return t.wait_rows({3: title, 8: prompt + typed},
                       what=f"the file name prompt {prompt!r} showing {typed!r}")


def answer_prompt(t, title, prompt, name):
    wait_prompt(t, title, prompt)
    t.type(name)
    wait_prompt(t, title, prompt, name)
    t.enter()


def tick(t, select_list, item, entries, current):
    """Opens a list from the subsetting menu (highlight on `current`), ticks, and goes back
    with Esc; the highlight is then on the list's item."""
    choose_subset(t, item, current)
    select_list.tick(t, entries)
    t.esc()
    wait_subset_menu(t, item)


def run_subsetting(t, output_name, header, current=7):
    """"Perform Subsetting" into `output_name`, answering the header question."""
    choose_subset(t, 7, current)
    answer_prompt(t, SUBSET_PROMPT_TITLE, OUTPUT_PROMPT, output_name)
    t.wait_rows({1: "", 2: "", 3: HEADER_QUESTION}, what="the header question")
    t.type("y" if header else "n")
    wait_subset_menu(t, 7)


def enter_subsetting(t):
    """From the first main screen into the subsetting menu."""
    choose_main(t, 1)
    wait_subset_menu(t, 1)


# ---- conversion -----------------------------------------------------------------------------

def option_rows(labels, default_note):
    rows = {1: "Change the Format of a ZEM 5.6 ASCII File", 2: "",
            3: "   Select Values to be used in output file:"}
    items = [OPTION_ITEMS[n] + labels[n] for n in range(3)] + list(OPTION_ITEMS[3:])
    rows.update(menu_rows(items, 9, 7))
    rows[19] = "  " + OPTIONS_NOTE
    rows[20] = ""
    rows[21] = DEFAULT_NOTE if default_note else ""
    return rows, items


def wait_options(t, labels=(DEFAULT_MARKER, '"', "Spaces"), current=1, default_note=True):
    rows, items = option_rows(labels, default_note)
    return t.wait_rows(rows, menu_highlight(items, 9, 7, current),
                       what=f"the conversion options with item {current} highlighted")


def start_conversion(t, input_name, output_name):
    """From the first main screen to the conversion options of a fresh run."""
    choose_main(t, 2)
    answer_prompt(t, CONVERT_PROMPT_TITLE, INPUT_PROMPT, input_name)
    answer_prompt(t, CONVERT_PROMPT_TITLE, OUTPUT_PROMPT, output_name)


def wait_dialog(t, title, items):
    rows = {1: "", 2: title}
    rows.update(menu_rows(items, 13, 7))
    return t.wait_rows(rows, menu_highlight(items, 13, 7, 1),
                       what=f"the dialog {title!r} with its first item highlighted")


MARKER_DIALOG = ("Select Item to be Used to Identify Missing Data",
                 ('.', DEFAULT_MARKER, '""', "NA", "Other"))
QUOTES_DIALOG = ("Symbols Enclosing Country Name", ('"', "'", "Nothing", "Other"))
SEPARATOR_DIALOG = ("Column Separators", ("Tabs", "Spaces", ",", "Other"))
