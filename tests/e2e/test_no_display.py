"""Without an X server the game says so in one line on standard error and
ends with status 1, instead of Qt's abort; a platform chosen by the user
(offscreen here) needs no X server at all.

    python3 test_no_display.py BINARY [unittest arguments]
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

import harness

NEEDS_X = "burrowbop: needs an X11 display (XWayland under Wayland): "


def allow_core_files():
    # A crash would leave a core file in the working directory.
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def free_display_number():
    number = 900
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


class NoDisplayTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="burrowbop-nodisplay-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.dir])
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
        self.env["XDG_RUNTIME_DIR"] = self.dir

    def start(self, **env):
        return subprocess.Popen([BINARY], cwd=self.dir, env=dict(self.env, **env),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                preexec_fn=allow_core_files)

    def test_without_a_usable_x_display_one_line_and_status_one(self):
        dead = ":%d" % free_display_number()
        cases = [
            ("Wayland only", {"WAYLAND_DISPLAY": "wayland-0"}, "DISPLAY is not set."),
            ("no display at all", {}, "DISPLAY is not set."),
            ("XWayland missing", {"DISPLAY": dead, "WAYLAND_DISPLAY": "wayland-0"},
             'cannot open display "%s".' % dead),
            ("no such socket", {"DISPLAY": "unix:/nonexistent/X0"},
             'cannot open display "unix:/nonexistent/X0".'),
        ]
        for name, env, reason in cases:
            with self.subTest(name):
                game = self.start(**env)
                out, err = game.communicate(timeout=harness.DEFAULT_TIMEOUT)
                self.assertEqual(game.returncode, 1, err)
                self.assertEqual(err, NEEDS_X + reason + "\n")
                self.assertEqual(out, "")
                self.assertEqual([f for f in os.listdir(self.dir) if f.startswith("core")], [])

    def test_a_platform_the_user_chose_needs_no_x_display(self):
        game = self.start(QT_QPA_PLATFORM="offscreen", WAYLAND_DISPLAY="wayland-0")
        self.addCleanup(game.kill)
        # Running once it catches termination signals; it then saves and ends.
        harness.wait_until(lambda: catches_sigterm(game), what="the game running")
        game.send_signal(signal.SIGTERM)
        _, err = game.communicate(timeout=harness.DEFAULT_TIMEOUT)
        self.assertEqual(game.returncode, 0, err)
        self.assertNotIn(NEEDS_X, err)
        self.assertTrue(os.path.exists(os.path.join(self.dir, "rat.ini")))


def catches_sigterm(process):
    if process.poll() is not None:
        raise harness.HarnessError("the game ended by itself: %s" % process.stderr.read())
    with open("/proc/%d/status" % process.pid) as status:
        caught = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
    return bool(caught & (1 << (signal.SIGTERM - 1)))


if __name__ == "__main__":
    BINARY = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
