"""One key script, the same result in every terminal.

The script walks the main menu with every movement key, Esc and Enter, edits two file names
with every editing key of the line entry, walks the conversion options and leaves. It is
sent as the raw bytes that each kind of terminal sends for those keys: xterm and screen (or
tmux) with the cursor keys in normal mode (ESC [ A) and in application mode (ESC O A), and
the Linux console (ESC [1~ for Home, ESC [[A for F1); and once more as tmux's own key names.
Every step waits for the screen the step must give, so the terminals agree step by step.
"""

import unittest

from harness import TerminalTestCase
from screens import (CONVERT_PROMPT_TITLE, INPUT_PROMPT, OUTPUT_PROMPT, wait_main_menu,
                     wait_options)

COMMON = dict(esc="1b", enter="0d", backspace="7f", ctrl_h="08", ctrl_s="13", ctrl_a="01",
              ctrl_d="04", ctrl_f="06", page_up="1b5b357e", page_down="1b5b367e")
CSI_ARROWS = dict(up="1b5b41", down="1b5b42", right="1b5b43", left="1b5b44")
SS3_ARROWS = dict(up="1b4f41", down="1b4f42", right="1b4f43", left="1b4f44")

TERMINALS = {
    "xterm_normal": ("xterm-256color", dict(COMMON, **CSI_ARROWS, home="1b5b48", end="1b5b46",
                                            f1="1b4f50")),
    "xterm_application": ("xterm-256color", dict(COMMON, **SS3_ARROWS, home="1b4f48",
                                                 end="1b4f46", f1="1b4f50")),
    "screen_normal": ("screen", dict(COMMON, **CSI_ARROWS, home="1b5b317e", end="1b5b347e",
                                     f1="1b4f50")),
    "screen_application": ("screen", dict(COMMON, **SS3_ARROWS, home="1b5b317e",
                                          end="1b5b347e", f1="1b4f50")),
    "linux_console": ("linux", dict(COMMON, **CSI_ARROWS, home="1b5b317e", end="1b5b347e",
                                    f1="1b5b5b41")),
    "tmux_key_names": ("screen", dict(
        esc=("Escape",), enter=("Enter",), backspace=("BSpace",), ctrl_h=("C-h",),
        ctrl_s=("C-s",), ctrl_a=("C-a",), ctrl_d=("C-d",), ctrl_f=("C-f",),
        page_up=("PPage",), page_down=("NPage",), up=("Up",), down=("Down",),
        right=("Right",), left=("Left",), home=("Home",), end=("End",), f1=("F1",))),
}

INPUT_CONTENT = b'    1  "Land A"  1990     12.5\r\n'


class KeyScriptTest(TerminalTestCase):
    def run_script(self, term, key_bytes):
        t = self.terminal(files={"input.txt": INPUT_CONTENT}, term=term)

        def press(*names):
            for name in names:
                value = key_bytes[name]
                if isinstance(value, tuple):
                    t.keys(*value)
                else:
                    t.send_hex(value)

        wait_main_menu(t, 1)
        for keys, item in [(["down"], 2), (["down"], 3), (["down"], 1), (["up"], 3),
                           (["right"], 1), (["left"], 3), (["home"], 1), (["end"], 3),
                           (["page_up"], 1), (["page_down"], 3),
                           (["f1", "up"], 2),  # F1 means nothing here
                           (["esc"], 1),  # redraws with the first item highlighted
                           (["down"], 2)]:
            press(*keys)
            wait_main_menu(t, item)
        press("enter")

        def entry(prompt, text):
            t.wait_rows({3: CONVERT_PROMPT_TITLE, 8: prompt + text},
                        what=f"{prompt!r} with the entry {text!r}")

        entry(INPUT_PROMPT, "")
        for action, shown in [("xyz", "xyz"), (["esc"], ""), ("inQ", "inQ"),
                              (["ctrl_s"], "in"), ("put.tX", "input.tX"),
                              (["backspace"], "input.t"), ("xtZ", "input.txtZ"),
                              (["ctrl_h"], "input.txt"),
                              (["f1", "up", "home"], "input.txt"),  # ignored at a prompt
                              ("!", "input.txt!"), (["backspace"], "input.txt")]:
            if isinstance(action, str):
                t.type(action)
            else:
                press(*action)
            entry(INPUT_PROMPT, shown)
        press("enter")

        # The previous entry, "input.txt", is there to bring back.
        entry(OUTPUT_PROMPT, "")
        for action, shown in [(["ctrl_f"], "input.txt"), (["ctrl_a"], ""), (["ctrl_d"], "i"),
                              (["ctrl_d"], "in"), (["ctrl_d"], "inp"), ("X", "inpX"),
                              (["ctrl_f"], "inpXt.txt"), (["backspace"], "inpXt.tx")]:
            if isinstance(action, str):
                t.type(action)
            else:
                press(*action)
            entry(OUTPUT_PROMPT, shown)
        press("enter")

        wait_options(t, current=1)
        for key, item in [("down", 2), ("end", 5), ("home", 1), ("page_down", 5),
                          ("page_up", 1), ("left", 5), ("right", 1), ("up", 5)]:
            press(key)
            wait_options(t, current=item)
        press("enter")  # "Return to Main Menu (without converting)"

        wait_main_menu(t, 2)
        press("end")
        wait_main_menu(t, 3)
        press("enter")
        self.assertEqual(t.wait_exit(), 0)
        self.assertTerminalRestored(t)
        self.assertEqual(t.data_listing(), {"input.txt": INPUT_CONTENT, "inpXt.tx": b""})


def _make_test(term, key_bytes):
    def test(self):
        self.run_script(term, key_bytes)
    return test


for _name, (_term, _bytes) in TERMINALS.items():
    setattr(KeyScriptTest, f"test_{_name}", _make_test(_term, _bytes))


if __name__ == "__main__":
    unittest.main()
