"""One game per score file: a second start in the same directory brings the
running game forward and ends with status 0; a start in another directory
is a game of its own. Checked with a session bus and without one: the lock
and the socket live in the runtime directory either way.

    python3 test_single_instance.py BINARY [unittest arguments]
"""

import os
import subprocess
import sys
import tempfile
import unittest

import harness

PANEL_OFFSET = (69, -100)
MIN_PICTURE = (286 + 6, 2 + 6)  # the panel's minimise picture, centre


class SingleInstanceTest(unittest.TestCase):
    def start_desktop(self, with_bus):
        desk = harness.Desktop(sound=False).__enter__()
        self.addCleanup(desk.close)
        if with_bus:
            out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                                  "--print-pid=1"], check=True, capture_output=True,
                                 text=True).stdout.split("\n")
            self.addCleanup(lambda: subprocess.run(["kill", out[1].strip()]))
            desk.env["DBUS_SESSION_BUS_ADDRESS"] = out[0].strip()
        else:
            runtime = tempfile.mkdtemp(prefix="burrowbop-runtime-")
            self.addCleanup(lambda: subprocess.run(["rm", "-rf", runtime]))
            desk.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(runtime, "no-bus")
            desk.env["XDG_RUNTIME_DIR"] = runtime
        return desk

    def start_second(self, desk, directory):
        return subprocess.Popen([BINARY], cwd=directory, env=desk.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def check_second_start_brings_the_game_forward(self, with_bus):
        desk = self.start_desktop(with_bus)
        desk.start(BINARY)
        field = desk.wait_window("^敲洞乐$")
        panel = desk.wait_window("^Burrowbop panel$")
        px, py, _, _ = panel.geometry()
        desk.click(px + MIN_PICTURE[0], py + MIN_PICTURE[1])
        harness.wait_until(lambda: not field.mapped() and not panel.mapped(), what="hidden windows")

        second = self.start_second(desk, desk.workdir)
        self.assertEqual(second.wait(harness.DEFAULT_TIMEOUT), 0)
        harness.wait_until(lambda: field.mapped() and panel.mapped(), what="both windows back")
        fx, fy, _, _ = field.geometry()
        self.assertEqual(panel.geometry()[:2], (fx + PANEL_OFFSET[0], fy + PANEL_OFFSET[1]))
        self.assertIsNone(desk.program.poll())

        # Another directory: a game of its own, beside the first.
        elsewhere = os.path.join(desk.root, "elsewhere")
        os.mkdir(elsewhere)
        other = self.start_second(desk, elsewhere)
        self.addCleanup(other.kill)
        harness.wait_until(lambda: len(desk.find_windows("^敲洞乐$")) == 2, what="a second playfield")
        self.assertIsNone(other.poll())

    def test_with_a_session_bus(self):
        self.check_second_start_brings_the_game_forward(with_bus=True)

    def test_without_a_session_bus(self):
        self.check_second_start_brings_the_game_forward(with_bus=False)


if __name__ == "__main__":
    BINARY = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
