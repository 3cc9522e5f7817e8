"""The folders' floors: a C++ file, tests included, includes headers only of its own folder
and of the folders before it in the order the top CMakeLists.txt adds them, so no include
runs up the order and none runs in a circle. The harnesses and the benchmarks come last.

    python3 -m unittest -v include_floors_test        (in scripts/)
"""

import os
import re
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Folders nothing else includes, after those the top CMakeLists.txt adds in its loop.
LAST = ["fuzz", "bench"]
# Folders that stand above another in the order and still may not include it.
KEPT_APART = {"dataset": ["console"]}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def folder_order():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as cmake:
        loop = re.search(r"foreach\(folder ([^)]*)\)", cmake.read())
    return loop.group(1).split() + LAST


def includes_up_the_order(order):
    """Every include of a later folder's header, as 'file -> header'."""
    found = []
    for floor, folder in enumerate(order):
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(ROOT, folder, name), encoding="utf-8") as source:
                for included in INCLUDE.findall(source.read()):
                    if included in order and order.index(included) > floor:
                        found.append(f"{folder}/{name} -> {included}/")
    return found


class IncludeFloorsTest(unittest.TestCase):
    def test_the_order_names_every_source_folder(self):
        order = folder_order()
        for folder in ("stop", "text", "console", "testing", "ui", "dataset", "subset", "convert", "cli", "app"):
            self.assertIn(folder, order)
        sources = {f for f in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, f))
                   and any(n.endswith((".h", ".cpp")) for n in os.listdir(os.path.join(ROOT, f)))}
        self.assertEqual(sources - set(order), set())

    def test_no_include_runs_up_the_order(self):
        self.assertEqual(includes_up_the_order(folder_order()), [])

    def test_the_data_set_needs_no_screen(self):
        found = []
        for folder, apart in KEPT_APART.items():
            for name in sorted(os.listdir(os.path.join(ROOT, folder))):
                if name.endswith((".h", ".cpp")):
                    with open(os.path.join(ROOT, folder, name), encoding="utf-8") as source:
                        found += [f"{folder}/{name} -> {included}/"
                                  for included in INCLUDE.findall(source.read())
                                  if included in apart]
        self.assertEqual(found, [])

    def test_the_check_sees_an_include_up_the_order(self):
        order = folder_order()
        self.assertNotEqual(includes_up_the_order(list(reversed(order))), [])


if __name__ == "__main__":
    unittest.main()
