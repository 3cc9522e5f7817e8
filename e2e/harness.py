"""A real terminal for the end-to-end tests: the program run in tmux at 80x25.

Each Terminal is one tmux server of its own (its own socket, no configuration file) with one
session of a fixed size, and one scratch folder: `data/` is the program's current directory
and holds the test's fixture files, the rest holds what the wrapper records about the run
(the program's pid, its exit status, `stty -g` before and after). The program is started
through a small shell wrapper, so the exit status and the terminal settings are known even
when the program is killed; after the program the wrapper prints a shell prompt and waits,
so the screen the program left stays readable.

Everything that waits polls the screen (or a file) until what is expected is there, or fails
after a time-out with the expected and the seen screen in the message. Nothing sleeps for a
fixed time to let the program catch up.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# A relative ZEM56_BINARY is taken from the folder the tests are started in, as a shell would.
BINARY = os.path.abspath(os.environ.get("ZEM56_BINARY")
                         or os.path.join(os.path.dirname(HERE), "build", "zem56"))
# Generous on purpose: a wait ends as soon as its condition holds, so this only bounds a failure.
TIMEOUT = float(os.environ.get("ZEM56_E2E_TIMEOUT", "5"))
PROMPT = "e2e$ "
ROWS, COLUMNS = 25, 80

# Indexed colours as tmux reports them; None is the terminal's default colour.
BLACK, LIGHT_GREY, BRIGHT_WHITE = 0, 7, 15


def require_tools():
    if shutil.which("tmux") is None:
        raise RuntimeError("tmux not found: install the Debian package 'tmux'")
    if not os.access(BINARY, os.X_OK):
        raise RuntimeError(f"program not built: {BINARY} (set ZEM56_BINARY)")


class Cell:
    __slots__ = ("char", "fg", "bg", "bold", "reverse")

    def __init__(self, char=" ", fg=None, bg=None, bold=False, reverse=False):
        self.char, self.fg, self.bg, self.bold, self.reverse = char, fg, bg, bold, reverse

    def colours(self):
        """(foreground, background) as shown: bold lifts colours 0-7 to 8-15, reverse swaps."""
        fg, bg = self.fg, self.bg
        if self.bold and isinstance(fg, int) and fg < 8:
            fg += 8
        return (bg, fg) if self.reverse else (fg, bg)


def _lit(cell):
    """Shown black on light grey; a blank cell shows no foreground, so only its background
    counts."""
    fg, bg = cell.colours()
    return bg == LIGHT_GREY and (fg == BLACK or cell.char == " ")


class Screen:
    """One capture of the pane: 25 rows of 80 cells and the cursor (1-based column, row)."""

    def __init__(self, cells, cursor, size):
        self.cells = cells
        self.cursor = cursor
        self.size = size
        self.rows = ["".join(c.char for c in row).rstrip() for row in cells]

    def row(self, number):
        """Row `number` (1-based), trailing blanks removed; "" below the pane."""
        return self.rows[number - 1] if 1 <= number <= len(self.rows) else ""

    def text_at(self, column, row, length):
        return "".join(c.char for c in self.cells[row - 1][column - 1:column - 1 + length])

    def find(self, text):
        """(column, row) of the first place where `text` stands, or None."""
        for number, line in enumerate(self.rows, 1):
            index = line.find(text)
            if index >= 0:
                return index + 1, number
        return None

    def contains(self, text):
        return self.find(text) is not None

    def highlighted(self):
        """The runs of black-on-light-grey cells as (column, row, text)."""
        runs = []
        for number, row in enumerate(self.cells, 1):
            start = None
            for index in range(len(row) + 1):
                lit = index < len(row) and _lit(row[index])
                if lit and start is None:
                    start = index
                elif not lit and start is not None:
                    runs.append((start + 1, number,
                                 "".join(c.char for c in row[start:index])))
                    start = None
        return runs

    def dump(self):
        lines = [f"{n:2d}|{line}" for n, line in enumerate(self.rows, 1)]
        lines.append(f"cursor at column {self.cursor[0]}, row {self.cursor[1]}; "
                     f"highlight {self.highlighted()}; pane {self.size[0]}x{self.size[1]}")
        return "\n".join(lines)


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def _apply_sgr(params, state):
    codes = [int(p) if p.isdigit() else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            state.update(fg=None, bg=None, bold=False, reverse=False)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif code == 7:
            state["reverse"] = True
        elif code == 27:
            state["reverse"] = False
        elif 30 <= code <= 37:
            state["fg"] = code - 30
        elif 90 <= code <= 97:
            state["fg"] = code - 90 + 8
        elif code == 39:
            state["fg"] = None
        elif 40 <= code <= 47:
            state["bg"] = code - 40
        elif 100 <= code <= 107:
            state["bg"] = code - 100 + 8
        elif code == 49:
            state["bg"] = None
        elif code in (38, 48) and i + 1 < len(codes):
            key = "fg" if code == 38 else "bg"
            if codes[i + 1] == 5 and i + 2 < len(codes):
                state[key] = codes[i + 2]
                i += 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                state[key] = ("rgb", codes[i + 2], codes[i + 3], codes[i + 4])
                i += 4
        i += 1


UNKNOWN = "unknown"  # the colour of a cell that tmux does not report


def parse_capture(text, width, height):
    """Cells from `capture-pane -p -e -N` output. The attributes carry on from one line to
    the next; erased cells after a row's last written one are left out by tmux, so their
    colours are UNKNOWN."""
    rows = []
    state = dict(fg=None, bg=None, bold=False, reverse=False)
    for line in text.split("\n")[:height]:
        cells = []
        pos = 0
        for match in _SGR.finditer(line):
            for ch in line[pos:match.start()]:
                cells.append(Cell(ch, **state))
            _apply_sgr(match.group(1), state)
            pos = match.end()
        for ch in line[pos:]:
            cells.append(Cell(ch, **state))
        cells = cells[:width]
        cells += [Cell(fg=UNKNOWN, bg=UNKNOWN) for _ in range(width - len(cells))]
        rows.append(cells)
    while len(rows) < height:
        rows.append([Cell(fg=UNKNOWN, bg=UNKNOWN) for _ in range(width)])
    return rows


class ScreenTimeout(AssertionError):
    pass


class Terminal:
    """The program in a tmux pane of its own. Use as a context manager or call close()."""

    def __init__(self, files=None, term="xterm-256color", columns=COLUMNS, rows=ROWS,
                 start=True, locale="C.UTF-8", setup="", args=()):
        """`setup`: shell commands run right before the program (limits, say); `args`: the
        program's arguments."""
        require_tools()
        self.term = term
        self.args = tuple(args)
        self.locale, self.setup = locale, setup
        self.scratch = tempfile.mkdtemp(prefix="zem56-e2e-")
        self.data = os.path.join(self.scratch, "data")
        os.mkdir(self.data)
        # A server of its own, its socket in the scratch folder so that it goes with it.
        self.socket = os.path.join(self.scratch, "tmux.sock")
        self._pid = None
        for name, content in (files or {}).items():
            self.write_file(name, content)
        self._write_wrapper()
        self._size = (columns, rows)
        if start:
            self.start()

    # ---- life cycle ------------------------------------------------------------------------

    def _write_wrapper(self):
        q = _shell_quote
        control = self.scratch
        script = f"""\
cd {q(self.data)} || exit 1
# Ctrl-C reaches the whole foreground group; like an interactive shell, outlive it. A trap
# with a handler (not an ignore) leaves the program with the default disposition.
trap : INT
export TERM={q(self.term)} LC_ALL={q(self.locale)}
# In a sanitizer build, reports go to a file of their own, which fails the test.
export ASAN_OPTIONS="${{ASAN_OPTIONS:+$ASAN_OPTIONS:}}log_path={control}/sanitizer"
export UBSAN_OPTIONS="${{UBSAN_OPTIONS:+$UBSAN_OPTIONS:}}log_path={control}/sanitizer:print_stacktrace=1"
unset LANG LC_CTYPE COLUMNS LINES
stty -g > {q(control)}/stty.before
{self.setup}
sh -c 'echo $$ > "$0/pid.new" && mv "$0/pid.new" "$0/pid" && exec "$@"' {q(control)} {q(BINARY)} {" ".join(q(a) for a in self.args)}
echo $? > {q(control)}/status.new
stty -g > {q(control)}/stty.after
mv {q(control)}/status.new {q(control)}/status
printf '%s' {q(PROMPT)}
exec sleep 100000
"""
        self.wrapper = os.path.join(control, "wrapper.sh")
        with open(self.wrapper, "w") as f:
            f.write(script)

    def start(self):
        columns, rows = self._size
        self.tmux("new-session", "-d", "-x", str(columns), "-y", str(rows), "-s", "e2e",
                  "sh " + _shell_quote(self.wrapper))

    def close(self):
        """Ends the server and removes the scratch folder; gives back the text of any
        sanitizer report the program left."""
        subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        pid = self._pid
        if pid is not None and process_alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass  # it ended between the look and the kill
        reports = ""
        for name in sorted(os.listdir(self.scratch)):
            if name.startswith("sanitizer"):
                with open(os.path.join(self.scratch, name), errors="replace") as f:
                    reports += f.read()
        if not os.environ.get("ZEM56_E2E_KEEP"):
            shutil.rmtree(self.scratch, ignore_errors=True)
        return reports

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                                capture_output=True, timeout=10)
        if check and result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", errors="replace")

    # ---- files -----------------------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.data, name)

    def write_file(self, name, content):
        with open(self.path(name), "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode("latin-1"))

    def read_file(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def data_listing(self):
        """{name: content} of the program's folder."""
        return {name: self.read_file(name) for name in sorted(os.listdir(self.data))}

    def _control(self, name):
        path = os.path.join(self.scratch, name)
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read().strip()

    # ---- keys ------------------------------------------------------------------------------

    def send_hex(self, data):
        """Sends raw bytes, given as bytes or as a hex string such as "1b5b41"."""
        if isinstance(data, str):
            data = bytes.fromhex(data)
        if data:
            self.tmux("send-keys", "-t", "e2e", "-H", *[f"{b:02x}" for b in data])

    def type(self, text):
        """Types printable text as it stands."""
        if text:
            self.tmux("send-keys", "-t", "e2e", "-l", "--", text)

    def keys(self, *names):
        """Sends tmux key names (Up, Home, NPage, Enter, C-c, ...), which tmux encodes the way
        the pane's current modes ask for."""
        self.tmux("send-keys", "-t", "e2e", *names)

    def enter(self):
        self.send_hex(b"\r")

    def esc(self):
        self.send_hex(b"\x1b")

    # ---- screen ----------------------------------------------------------------------------

    def screen(self):
        out = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e", ";",
                        "display-message", "-p", "-t", "e2e",
                        "#{cursor_x},#{cursor_y},#{pane_width},#{pane_height}")
        body, _, info = out.rstrip("\n").rpartition("\n")
        x, y, width, height = (int(v) for v in info.split(","))
        return Screen(parse_capture(body, width, height), (x + 1, y + 1), (width, height))

    def wait(self, condition, what, timeout=None):
        """Polls the screen until condition(screen) is true; returns that screen."""
        deadline = time.monotonic() + (timeout or TIMEOUT)
        delay = 0.005
        while True:
            screen = self.screen()
            try:
                if condition(screen):
                    return screen
            except (IndexError, ValueError, AttributeError):
                pass
            if time.monotonic() > deadline:
                status = self._control("status")
                raise ScreenTimeout(
                    f"timed out waiting for: {what}\n"
                    f"(program exit status: {status if status is not None else 'still running'})"
                    f"\nscreen seen:\n{screen.dump()}")
            time.sleep(delay)
            delay = min(delay * 2, 0.05)

    def wait_text(self, text, column=None, row=None, timeout=None):
        """Waits until `text` stands on the screen, at (column, row) when given."""
        def found(screen):
            if row is None:
                return screen.contains(text)
            if column is None:
                return text in screen.row(row)
            return screen.text_at(column, row, len(text)) == text
        where = f" at column {column}, row {row}" if row else ""
        return self.wait(found, f"{text!r}{where}", timeout)

    def wait_rows(self, expected, highlight=None, timeout=None, what=None):
        """Waits until each row in `expected` ({row: text}) reads exactly that text (trailing
        blanks aside), and, when `highlight` is given as (column, row, text), the highlight is
        exactly that one run of cells."""
        def matches(screen):
            if any(screen.row(r) != t.rstrip() for r, t in expected.items()):
                return False
            return highlight is None or screen.highlighted() == [highlight]
        lines = "\n".join(f"{r:2d}|{t}" for r, t in sorted(expected.items()))
        hl = f"\nhighlight exactly {highlight}" if highlight else ""
        return self.wait(matches, (what or "these rows") + f":\n{lines}{hl}", timeout)

    # ---- the process -----------------------------------------------------------------------

    def pid(self, timeout=None):
        deadline = time.monotonic() + (timeout or TIMEOUT)
        while self._pid is None:
            value = self._control("pid")
            if value:
                self._pid = int(value)
            elif time.monotonic() > deadline:
                raise AssertionError("the program never started")
            else:
                time.sleep(0.01)
        return self._pid

    def exit_status(self):
        """The program's exit status, or None while it runs (as a shell reports it: 128 + n
        for a death by signal n)."""
        value = self._control("status")
        return int(value) if value is not None else None

    def wait_exit(self, timeout=None):
        deadline = time.monotonic() + (timeout or TIMEOUT)
        while True:
            status = self.exit_status()
            if status is not None:
                return status
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end; screen:\n" + self.screen().dump())
            time.sleep(0.01)

    def stty(self):
        """(settings before the program, settings after it), as `stty -g` printed them."""
        return self._control("stty.before"), self._control("stty.after")

    def resize(self, columns, rows):
        self.tmux("resize-window", "-t", "e2e", "-x", str(columns), "-y", str(rows))

    def server_pid(self):
        """The tmux server's process: stopping it stops the reading of the terminal."""
        return int(self.tmux("display-message", "-p", "#{pid}").strip())

    def pane_tty(self):
        return self.tmux("display-message", "-p", "-t", "e2e", "#{pane_tty}").strip()

    def kill_pane(self):
        self.tmux("kill-pane", "-t", "e2e", check=False)


def _shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def process_state(pid):
    """The process's state letter (R running, S sleeping, Z zombie, ...); None when gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None
    return stat[stat.rindex(")") + 2]


def process_alive(pid):
    """True while the process exists and is not a zombie."""
    state = process_state(pid)
    return state is not None and state not in "ZX"


def wait_gone(pid, timeout):
    """True when the process is gone within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while process_alive(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def cpu_seconds(pid):
    """User plus system CPU time the process has used so far."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class TerminalTestCase(unittest.TestCase):
    """A test case that opens Terminals and always closes them."""

    def terminal(self, **kwargs):
        terminal = Terminal(**kwargs)
        self.addCleanup(self._close, terminal)
        return terminal

    def _close(self, terminal):
        reports = terminal.close()
        if reports:
            self.fail("the program's sanitizer report:\n" + reports)

    def assertTerminalRestored(self, terminal):
        before, after = terminal.stty()
        self.assertIsNotNone(before, "no terminal settings recorded before the program")
        self.assertEqual(after, before, "terminal settings differ after the program")
