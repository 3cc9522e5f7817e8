"""The manual page and the README as a user reads them: the two-country example of the data
set's files is a data set that the program reads as the text says, the README shows the same
one, the synopsis is not stretched to the line's width, and the README's session commands write
what it shows."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
BINARY = os.environ.get("ZEM56_BINARY") or os.path.join(SOURCE, "build", "zem56")
GROFF = os.environ.get("ZEM56_GROFF") or "groff"
MANUAL = os.path.join(HERE, "zem56.1")
README = os.path.join(SOURCE, "README.md")
CRLF = "\r\n"

# The escapes the example blocks use, as the reader sees them.
ROFF_ESCAPES = (("\\-", "-"), ("\\e", "\\"), ("\\(dq", '"'), ("\\&", ""))


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def example_block(comment):
    """The lines of the .EX block that follows the comment line that begins with `comment`."""
    lines = read(MANUAL).split("\n")
    start = next(n for n, line in enumerate(lines) if line.startswith('.\\" ' + comment))
    begin = lines.index(".EX", start) + 1
    block = lines[begin:lines.index(".EE", begin)]
    for escape, text in ROFF_ESCAPES:
        block = [line.replace(escape, text) for line in block]
    return block


def readme_blocks(after, count=1):
    """The lines of the README's `count` indented code blocks that follow the line that ends in
    `after`, each without the indent."""
    lines = read(README).split("\n")
    n = next(n for n, line in enumerate(lines) if line.endswith(after)) + 1
    blocks = []
    while len(blocks) < count:
        while not lines[n].startswith("    "):
            n += 1
        block = []
        while n < len(lines) and lines[n].startswith("    "):
            block.append(lines[n][4:])
            n += 1
        blocks.append(block)
    return blocks


def run(*args, cwd=None):
    return subprocess.run([BINARY, *args], cwd=cwd, capture_output=True, timeout=30)


class FormatsExampleTest(unittest.TestCase):
    def setUp(self):
        self.index = example_block("The example's index file")
        self.data = example_block("The example's data file")
        self.folder = tempfile.mkdtemp(prefix="zem56-doc-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        # The first line is the file; the second marks its fields.
        for name, lines in (("ZEM56.IDX", self.index[:1]), ("zem56.asc", self.data)):
            with open(os.path.join(self.folder, name), "w", newline="") as f:
                f.write("".join(line + CRLF for line in lines))

    def test_the_example_is_a_data_set_the_program_lists(self):
        expected = {"countries": b"1\tNorway\n2\tSweden\n", "years": b"1990\n1991\n",
                    "variables": b"POP\nGDPPC\nLIFEXP\n"}
        for kind, listed in expected.items():
            with self.subTest(kind):
                done = run("list", kind, "-d", self.folder)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(done.stdout, listed)
        # Every line read by place, its values by the index's variables, "." as missing.
        done = run("subset", "-c", "all", "-y", "all", "-v", "all", "--format", "csv",
                   "-d", self.folder)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout.decode().split("\n"), [
            "Line,Country,Year,POP,GDPPC,LIFEXP",
            "1,Norway,1990,4.24,27560,76.5",
            "2,Norway,1991,4.26,28100,76.8",
            "3,Sweden,1990,8.56,,77.6",
            "4,Sweden,1991,8.62,25940,77.9",
            ""])

    def test_the_marks_under_the_index_stand_under_its_fields(self):
        line, marks = self.index
        fields = [(m.start(), m.end() - m.start()) for m in re.finditer(r"\[[^\]]*\]", marks)]
        self.assertEqual([width for _, width in fields], [3, 14, 3, 14, 6, 6, 6])
        # The first code begins with the blank that ends the first year; nothing comes between
        # the records, and nothing after the last.
        self.assertEqual(fields[0][0], line.index("1990") + 4)
        self.assertEqual([start for start, _ in fields],
                         [fields[0][0] + sum(w for _, w in fields[:n]) for n in range(7)])
        self.assertEqual(len(line), fields[-1][0] + fields[-1][1])
        self.assertEqual(line[fields[1][0]:fields[1][0] + 14], "Norway".ljust(14))

    def test_the_readme_shows_the_same_example(self):
        self.assertEqual(readme_blocks("CR LF:", 2), [self.index, self.data])


class ManualPageTest(unittest.TestCase):
    def test_the_synopsis_lines_are_not_justified(self):
        rendered = subprocess.run([GROFF, "-man", "-Tascii", "-P-cbou", "-rLL=78n", MANUAL],
                                  capture_output=True, text=True, timeout=30, check=True).stdout
        lines = rendered.split("\n")
        synopsis = lines[lines.index("SYNOPSIS") + 1:lines.index("DESCRIPTION")]
        self.assertIn("       zem56 [-d DIR]", synopsis)
        for line in filter(None, synopsis):
            self.assertNotIn("  ", line.strip(), "blanks stretched")


class ReadmeSessionTest(unittest.TestCase):
    def test_the_session_commands_write_what_the_readme_shows(self):
        [block] = readme_blocks("a session that wrote no file writes nothing:")
        commands = block[block.index("$ cat session.sh") + 1:block.index("$ sh -e session.sh")]
        shown = block[block.index("$ head -1 two.tsv") + 1]
        folder = tempfile.mkdtemp(prefix="zem56-doc-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for name in ("ZEM56.IDX", "zem56.asc"):
            shutil.copy(os.path.join(SOURCE, "sample", name), folder)
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(BINARY)) + ":" +
                   os.environ.get("PATH", ""))
        done = subprocess.run(["sh", "-e", "-c", "\n".join(commands)], cwd=folder, env=env,
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(folder, "two.tsv"), "rb") as f:
            self.assertEqual(f.read().split(b"\r\n")[0].decode(), shown)


if __name__ == "__main__":
    unittest.main()
