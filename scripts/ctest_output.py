"""ctest's output cut down to what a person reads: passed tests and start lines dropped, a
failed test's line and its whole output kept as they come, every skipped test with the reason
it gave, and ctest's summary line last.

    ctest --test-dir BUILD --output-on-failure --no-label-summary | python3 ctest_output.py BUILD
"""

import os
import re
import sys

CHANGING_DIRECTORY = re.compile(r"^Internal ctest changing into directory: ")
START = re.compile(r"^\s*Start\s+\d+: ")
PASSED = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: .+ \.*\s+Passed\s+[\d.]+ sec$")
SKIPPED = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (.+?) \.*\s*\*\*\*Skipped\s+[\d.]+ sec$")
SUMMARY = re.compile(r"^\d+% tests passed, \d+ tests? failed out of \d+")
NOT_RUN_HEADER = "The following tests did not run:"


def skip_reasons(build):
    """Test name -> why it skipped, from ctest's log of the run: GoogleTest's message between
    its "Skipped" and "[  SKIPPED ]" lines."""
    reasons = {}
    log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    try:
        with open(log, errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return reasons
    name = None
    for i, line in enumerate(lines):
        match = re.match(r"^\d+/\d+ Test: (.+)$", line)
        if match:
            name = match.group(1)
        elif name and line.endswith(": Skipped"):
            message = []
            for following in lines[i + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                message.append(following.strip())
            reasons.setdefault(name, " ".join(m for m in message if m))
    return reasons


def main():
    build = sys.argv[1]
    skipped = []
    not_run = []  # tests that did not run for another reason than a skip
    tail = []  # what ctest prints after its summary line
    summary = None
    in_not_run = False
    for line in sys.stdin:
        line = line.rstrip("\n")
        if START.match(line) or PASSED.match(line) or CHANGING_DIRECTORY.match(line):
            continue
        match = SKIPPED.match(line)
        if match:
            skipped.append(match.group(1))
            continue
        if summary is None and SUMMARY.match(line):
            summary = line
            continue
        if summary is None:
            if line.strip():
                print(line, flush=True)
            continue
        # After the summary: the list of tests that did not run is replaced by the skipped
        # tests with their reasons; anything else (the failed tests' list) is kept.
        if line == NOT_RUN_HEADER:
            in_not_run = True
            continue
        if in_not_run and line.startswith("\t"):
            if not line.endswith("(Skipped)"):
                not_run.append(line)
            continue
        in_not_run = False
        if line.strip():
            tail.append(line)
    reasons = skip_reasons(build)
    for name in skipped:
        print(f"Skipped {name}: {reasons.get(name, 'no reason given')}")
    if not_run:
        print(NOT_RUN_HEADER)
        print("\n".join(not_run))
    for line in tail:
        print(line)
    if summary is not None:
        print(summary)


if __name__ == "__main__":
    main()
