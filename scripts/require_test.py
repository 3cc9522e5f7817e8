"""The set-up script against a fake Debian: fake dpkg-query, apt-get, id and sudo on a PATH
that holds nothing else, so every call the script makes is seen and no package is touched.

    python3 -m unittest -v require_test        (in scripts/)
"""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REQUIRE = os.path.join(HERE, "require.sh")
BASH = shutil.which("bash") or "/bin/bash"

# Each fake logs its call, one line with its arguments, to $FAKE_LOG.
FAKE_DPKG_QUERY = r"""#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE...: the installed ones from $FAKE_INSTALLED, status 1 when
# one is unknown, as the real one does.
shift 2
status=0
for p in "$@"; do
  found=
  while read -r i; do [ "$i" = "$p" ] && found=1; done < "$FAKE_INSTALLED"
  if [ -n "$found" ]; then echo "$p installed"; else status=1; fi
done
exit $status
"""
# apt-get: install adds the packages to the installed list unless $FAKE_APT_FAILS says how.
FAKE_APT_GET = r"""#!/bin/sh
echo "apt-get $*" >> "$FAKE_LOG"
[ "$FAKE_APT_FAILS" = "$1" ] && exit 100
if [ "$1" = install ]; then
  for p in "$@"; do
    case "$p" in -*|install) ;; *) [ "$FAKE_APT_FAILS" = quietly ] || echo "$p" >> "$FAKE_INSTALLED" ;; esac
  done
fi
exit 0
"""
FAKE_ID = '#!/bin/sh\necho "$FAKE_UID"\n'
FAKE_SUDO = '#!/bin/sh\necho "sudo" >> "$FAKE_LOG"\nexec "$@"\n'

ALL_RUN = ["g++", "cmake", "ninja-build"]


class RequireTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="zem56-require-")
        self.addCleanup(shutil.rmtree, self.scratch)
        self.bin = os.path.join(self.scratch, "bin")
        os.mkdir(self.bin)
        self.log = os.path.join(self.scratch, "log")
        self.installed = os.path.join(self.scratch, "installed")
        open(self.log, "w").close()
        self.fake("dpkg-query", FAKE_DPKG_QUERY)
        self.fake("apt-get", FAKE_APT_GET)
        self.fake("id", FAKE_ID)
        # The script runs apt-get through env, to set the front end for root and sudo alike.
        os.symlink(shutil.which("env"), os.path.join(self.bin, "env"))

    def fake(self, name, text):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def run_require(self, need, installed, uid=0, sudo=False, apt_fails=""):
        with open(self.installed, "w") as f:
            f.write("".join(p + "\n" for p in installed))
        if sudo:
            self.fake("sudo", FAKE_SUDO)
        env = {"PATH": self.bin, "FAKE_LOG": self.log, "FAKE_INSTALLED": self.installed,
               "FAKE_UID": str(uid), "FAKE_APT_FAILS": apt_fails}
        done = subprocess.run(
            [BASH, "-c", f'set -euo pipefail; . "{REQUIRE}"; zem56_require {need}; echo ready'],
            env=env, capture_output=True, text=True, timeout=60)
        with open(self.log) as f:
            calls = f.read().splitlines()
        return done, calls

    def test_who_installs_the_missing_packages(self):
        # (uid, sudo on PATH, the calls expected); each installs cmake and libgtest-dev only.
        update = "apt-get update -qq"
        install = "apt-get install -y -qq cmake libgtest-dev"
        cases = [
            ("root", 0, False, [update, install]),
            ("root with sudo present", 0, True, [update, install]),
            ("a user through sudo", 1000, True, ["sudo", update, "sudo", install]),
        ]
        test_packages = ["g++", "ninja-build", "libbenchmark-dev", "tmux", "python3",
                         "groff-base", "dpkg-dev", "file", "lintian"]
        for name, uid, sudo, expected in cases:
            with self.subTest(name):
                done, calls = self.run_require("test", test_packages, uid=uid, sudo=sudo)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(calls, expected)
                self.assertEqual(done.stdout, "ready\n")
                self.assertIn("cmake libgtest-dev", done.stderr)
                open(self.log, "w").close()

    def test_nothing_missing_calls_no_apt_get(self):
        done, calls = self.run_require("run", ALL_RUN, uid=1000)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "ready\n", ""))
        self.assertEqual(calls, [])

    def test_without_root_or_sudo_one_line_names_every_missing_package(self):
        done, calls = self.run_require("ci", ["cmake", "tmux"], uid=1000)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, "", "the command did not go on")
        self.assertEqual(calls, [])
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        missing = ("g++ ninja-build libgtest-dev libbenchmark-dev python3 groff-base dpkg-dev "
                   "file lintian clang libclang-rt-14-dev clang-format-14")
        self.assertIn(f"missing Debian packages: {missing};", lines[0])
        self.assertIn(f"apt-get update && apt-get install -y {missing}", lines[0])

    def test_a_failed_or_incomplete_installation_stops(self):
        for fails, message in [("update", "could not install"), ("install", "could not install"),
                               ("quietly", "still missing after apt-get install: ninja-build")]:
            with self.subTest(fails):
                done, _ = self.run_require("run", ["g++", "cmake"], apt_fails=fails)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, "")
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    unittest.main()
