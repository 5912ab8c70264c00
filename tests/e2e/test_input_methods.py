"""Chinese names through the input methods Chinese players type with, IBus
with libpinyin and Fcitx 5 with pinyin, each running with the program in
the test's own session: pinyin typed into the name dialog of a new record,
a candidate chosen, the name in the score file in code page 936 and on the
leaderboard; and a phrase committed at once stops at the name field's
limit as typing does. An input method that is not installed makes its
tests skip.

    python3 test_input_methods.py BINARY [unittest arguments]
"""

import os
import sys
import unittest

import harness
import input_methods

BINARY = None
# The score of the name the score file already holds in first place, above
# any score a test game reaches: the new record goes second, right under
# it, and the two rows of the leaderboard can be compared.
REFERENCE_SCORE = b"99"
NAME_CELL = (36, 50, 78, 16)   # the first row's name on the leaderboard
ROW_STEP = 20
# Rows of the name compared on the leaderboard may differ in the odd edge
# pixel (the picture behind them is not flat); different names differ in
# dozens.
INK_TOLERANCE = 6
ZHANG_SAN = "张三"
ZHANG_SAN_CP936 = b"\xd5\xc5\xc8\xfd"

# Phrases committed at once, each into an empty field, and what the field
# then holds: at most 8 bytes in code page 936, never half a character.
# Return commits the pre-edit's raw letters, space the first candidate
# (the same phrase with both input methods).
LIMIT_CASES = [
    ("six characters: the first four", [("zhangsanlisiwangwu", "space")], "张三李四"),
    ("twelve letters: the first eight", [("zhangsanlisi", "Return")], "zhangsan"),
    ("one byte left after a letter and three characters: the fourth does not fit halfway",
     [("a", "Return"), ("zhangsanlisi", "space")], "a张三李"),
]
# The last case's text is entered as the record; in the file it is
LAST_CASE_CP936 = b"a\xd5\xc5\xc8\xfd\xc0\xee"


def score_file(first_name):
    """A score file whose first place holds first_name (code page 936
    bytes) and whose other places are free."""
    return b"[0]\r\nName=" + first_name + b"\r\nDate=2026/01/01\r\nScore=" + REFERENCE_SCORE + b"\r\n"


class InputMethodNameTest:
    method = None   # an input_methods.InputMethod

    def setUp(self):
        self.method.skip_unless_installed()
        self.desk = input_methods.InputMethodSession(self.method).__enter__()
        self.addCleanup(self.desk.close)

    def keep(self, name, shot=None):
        shots = os.environ.get("BURROWBOP_E2E_SHOTS")
        if shots:
            self.desk.keep_screenshot(shot or self.desk.screenshot(f"{self.method.name}-{name}"), shots)

    # -- steps ------------------------------------------------------------------
    def open_the_name_dialog(self, first_name):
        """Starts the program on a score file holding first_name (code page
        936 bytes) and plays a game to a record; returns the name dialog."""
        with open(os.path.join(self.desk.workdir, "rat.ini"), "wb") as f:
            f.write(score_file(first_name))
        self.desk.start(BINARY)
        self.field = self.desk.wait_window("^敲洞乐$")
        self.desk.wait_window("^Burrowbop panel$")
        dialog = harness.play_to_the_record_dialog(self.desk, self.field)
        harness.wait_until(dialog.mapped, what="the name dialog mapped")
        self.desk.wait_field_takes_pinyin()
        return dialog

    def enter_and_check_the_record(self, name):
        """OK with the Enter key; the leaderboard shows the name in the
        second row as it shows the score file's own first row (which holds
        the same name), and the score file keeps it as `name`, code page
        936 bytes."""
        self.desk.key("Return")
        self.desk.wait_no_window(harness.RECORD_DIALOG)
        board = self.desk.wait_window(harness.LEADERBOARD)
        harness.wait_until(board.mapped, what="the leaderboard mapped")
        bx, by, _, _ = board.geometry()
        x, y, w, h = NAME_CELL
        rows = lambda shot: [harness.ink_mask(shot, bx + x, by + y + ROW_STEP * r, w, h) for r in range(3)]
        # The labels are drawn once the window is; wait for the first row's ink.
        first, second, third = harness.wait_until(
            lambda: (lambda r: r if r[0] else None)(rows(self.desk.screenshot())), what="the leaderboard's rows")
        self.keep("leaderboard.png")
        self.assertLessEqual(len(first ^ second), INK_TOLERANCE, "the new name is drawn as the stored one")
        self.assertGreater(len(second ^ third), INK_TOLERANCE, "the placeholder row below differs")
        self.desk.click(bx + harness.LEADERBOARD_CLOSE[0], by + harness.LEADERBOARD_CLOSE[1])
        self.desk.wait_no_window(harness.LEADERBOARD)
        fx, fy, _, _ = self.field.geometry()
        self.desk.click(fx + harness.PANEL_OFFSET[0] + harness.QUIT_BUTTON[0],
                        fy + harness.PANEL_OFFSET[1] + harness.QUIT_BUTTON[1])
        self.assertEqual(self.desk.wait_exit(), 0)
        names = harness.score_file_names(os.path.join(self.desk.workdir, "rat.ini"))
        self.assertEqual(names["1"], name)

    # -- the tests --------------------------------------------------------------
    def test_a_name_typed_in_pinyin_is_saved_in_code_page_936_and_shown_on_the_leaderboard(self):
        dialog = self.open_the_name_dialog(ZHANG_SAN_CP936)
        # Escape ends a pre-edit before it reaches the dialog's Cancel.
        self.desk.type_pinyin("lisi")
        self.desk.commit("Escape")
        self.assertTrue(dialog.mapped(), "Escape closed the dialog instead of the pre-edit")

        candidates = self.desk.type_pinyin("zhangsan")
        # The candidate window opens under the field, inside the dialog's
        # width: the program tells the input method where the text is.
        dx, dy, dw, dh = dialog.geometry()
        cx, cy, _, _ = candidates.geometry()
        self.assertTrue(dx <= cx < dx + dw and dy < cy < dy + dh, (dialog.geometry(), candidates.geometry()))
        self.keep("pre-edit.png")
        self.desk.commit(self.method.pick_zhang_san)
        self.assertEqual(self.desk.copied_field_text(), ZHANG_SAN)
        self.enter_and_check_the_record(ZHANG_SAN_CP936)

    def test_a_phrase_committed_at_once_stops_at_the_name_fields_limit(self):
        self.open_the_name_dialog(LAST_CASE_CP936)
        for what, steps, held in LIMIT_CASES:
            with self.subTest(what):
                self.desk.key("ctrl+a", "BackSpace")
                for letters, key in steps:
                    self.desk.type_pinyin(letters)
                    self.desk.commit(key)
                self.assertEqual(self.desk.copied_field_text(), held)
        self.keep("limit.png")
        self.enter_and_check_the_record(LAST_CASE_CP936)


class Ibus(InputMethodNameTest, unittest.TestCase):
    method = input_methods.INPUT_METHODS["ibus"]


class Fcitx(InputMethodNameTest, unittest.TestCase):
    method = input_methods.INPUT_METHODS["fcitx"]


if __name__ == "__main__":
    BINARY = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
