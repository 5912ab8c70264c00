"""A game that is not played leaves the machine alone: the sound stream is
open only while a game runs (so the sound server's sink can suspend), and a
tray that starts after the game is found without asking for it again and
again (the game hears its MANAGER announcement).

    python3 test_quiet.py BINARY [unittest arguments]
"""

import re
import sys
import unittest

import harness
from test_dialogs import tray_icon_point

PANEL_OFFSET = (69, -100)
MIN_PICTURE = (286 + 6, 2 + 6)  # the panel's minimise picture, centre
SOUND_LIBRARY = "libpulse-simple.so"
QUIET_CHECK = 1.0  # seconds that an idle game is watched for a stream


class QuietTest(unittest.TestCase):
    def start(self, tray=True):
        self.desk = harness.Desktop(tray=tray).__enter__()
        self.addCleanup(self.desk.close)
        self.desk.start(BINARY)
        field = self.desk.wait_window("^敲洞乐$")
        self.desk.wait_window("^Burrowbop panel$")
        self.px, self.py = (a + b for a, b in zip(field.geometry()[:2], PANEL_OFFSET))
        # The panel takes clicks once its skin is on the screen.
        harness.wait_until(lambda: self.desk.screenshot().pixel(self.px + 150, self.py + 50) != (0, 0, 0),
                           what="the panel's first paint")

    def panel_button(self, index):
        self.desk.click(self.px + 25 + 55 * index + 15, self.py + 75 + 12)

    def streams(self):
        """The game's playback streams on the sound server."""
        out = self.desk.run(["pactl", "list", "sink-inputs"]).stdout
        return len(re.findall(r'application\.name = "Burrowbop"', out))

    def wait_streams(self, count, what):
        harness.wait_until(lambda: self.streams() == count, what=what)

    def test_the_sound_stream_is_open_only_while_a_game_runs(self):
        self.start()
        # Idle: the sound's library is loaded, but no stream is opened.
        harness.wait_until(lambda: has_mapped(self.desk.program.pid, SOUND_LIBRARY),
                           what="the sound library loaded")
        with self.assertRaises(harness.HarnessError):
            harness.wait_until(lambda: self.streams() > 0, timeout=QUIET_CHECK)
        steps = [
            ("new game", lambda: self.panel_button(0), 1),
            ("pause", lambda: self.panel_button(1), 0),
            ("resume", lambda: self.panel_button(1), 1),
            ("hide by the minimise picture (pauses)",
             lambda: self.desk.click(self.px + MIN_PICTURE[0], self.py + MIN_PICTURE[1]), 0),
        ]
        for name, act, count in steps:
            with self.subTest(name):
                act()
                self.wait_streams(count, f"{count} streams after {name}")

    def test_a_tray_that_starts_later_gets_the_icon(self):
        self.start(tray=False)
        self.desk._start_tray()
        harness.wait_until(lambda: tray_icon_point(self.desk), what="the icon in the tray started later")


def has_mapped(pid, library):
    with open(f"/proc/{pid}/maps") as maps:
        return library in maps.read()


if __name__ == "__main__":
    BINARY = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
