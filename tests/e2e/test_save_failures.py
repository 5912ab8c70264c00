"""A score file that can never be written, as a player meets it: the real
program under Xvfb. A close must not trap the player, and a termination
signal must end the program and keep the table in a fallback file.

    python3 test_save_failures.py BINARY [unittest arguments]
"""

import glob
import os
import signal
import stat
import sys
import time
import unittest

import harness

BINARY = None
CLOSE = 2
ERROR_BOX = "^Burrowbop$"  # the error and the question box carry the application title
# Ten records that a save must keep, in code page 936 like the file.
RECORDS = [(f"P{i}", f"2026/12/{10 + i}", str(40 - i)) for i in range(10)]


def ini_text(records):
    return "".join(f"[{i}]\r\nName={n}\r\nDate={d}\r\nScore={s}\r\n" for i, (n, d, s) in enumerate(records))


def records_in(text):
    """(Name, Date, Score) of sections [0] to [9] of an ini text."""
    sections, current = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            current = sections.setdefault(line.strip("[]"), {})
        elif "=" in line and current is not None:
            key, _, value = line.partition("=")
            current[key] = value
    return [tuple(sections.get(str(i), {}).get(k) for k in ("Name", "Date", "Score")) for i in range(10)]


class SaveFailureTest(unittest.TestCase):
    def start(self, score_file):
        """Starts the game with rat.ini made by score_file(path)."""
        def prepare(desk):
            score_file(os.path.join(desk.workdir, "rat.ini"))
            desk.env["XDG_DATA_HOME"] = os.path.join(desk.root, "data")
        self.desk, self.field, _ = harness.start_game(self, BINARY, prepare=prepare)
        self.fx, self.fy, _, _ = self.field.geometry()
        harness.wait_until(lambda: self.desk.screenshot().pixel(self.fx + 69 + 150, self.fy - 100 + 50)
                           != (0, 0, 0), what="the panel's first paint")
        self.fallbacks = os.path.join(self.desk.root, "data", "burrowbop", "rat-unsaved-*.ini")

    def close_from_panel(self):
        # Away first: a synchronous move to where the pointer already is waits in vain.
        self.desk.move(5, 5)
        self.desk.click(self.fx + 69 + 25 + 55 * CLOSE + 15, self.fy - 100 + 75 + 12)
        box = self.desk.wait_window(ERROR_BOX)
        harness.wait_until(box.mapped, what="the box mapped")
        time.sleep(0.3)
        return box

    def answer(self, key):
        self.desk.run(["xdotool", "key", key])

    def assert_running(self):
        time.sleep(0.5)
        self.assertIsNone(self.desk.program.poll(), self.desk.program_log())

    def test_a_close_is_refused_once_then_the_player_may_quit_without_saving(self):
        self.start(os.mkdir)
        self.close_from_panel()
        self.answer("Return")  # the error box's OK
        self.desk.wait_no_window(ERROR_BOX)
        self.assert_running()
        self.close_from_panel()
        self.answer("alt+n")  # not now: the game runs on
        self.desk.wait_no_window(ERROR_BOX)
        self.assert_running()
        self.close_from_panel()
        self.answer("alt+y")
        self.assertEqual(self.desk.wait_exit(), 0)
        self.assertEqual(os.listdir(os.path.join(self.desk.workdir, "rat.ini")), [])
        self.assertEqual(glob.glob(self.fallbacks), [], "the player chose to quit without saving")

    def test_a_termination_signal_ends_the_program_and_keeps_the_records_in_a_fallback(self):
        def read_only_records(path):
            with open(path, "wb") as f:
                f.write(ini_text(RECORDS).encode("gbk"))
            os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        self.start(read_only_records)
        self.desk.program.send_signal(signal.SIGTERM)
        self.assertEqual(self.desk.wait_exit(), 0)
        self.assert_fallback_holds(RECORDS)
        with open(os.path.join(self.desk.workdir, "rat.ini"), "rb") as f:
            self.assertEqual(f.read(), ini_text(RECORDS).encode("gbk"))

    def test_a_termination_signal_ends_the_program_over_the_error_box(self):
        self.start(os.mkdir)
        self.close_from_panel()
        self.desk.program.send_signal(signal.SIGTERM)
        self.assertEqual(self.desk.wait_exit(), 0)
        self.assert_fallback_holds([("--------", "----/--/--", "--")] * 10)

    def assert_fallback_holds(self, records):
        found = glob.glob(self.fallbacks)
        self.assertEqual(len(found), 1, found)
        with open(found[0], "rb") as f:
            self.assertEqual(records_in(f.read().decode("gbk")), records)
        log = self.desk.program_log()
        self.assertIn(f"The scores were saved to {found[0]} instead.", log)
        print(f"\nfallback {os.path.basename(found[0])}; stderr said: {log.strip()}")


if __name__ == "__main__":
    BINARY = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
