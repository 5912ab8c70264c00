"""The game on the desktops people use: openbox with tint2, xfwm4 with
xfce4-panel, KDE Plasma, GNOME Shell with the AppIndicator extension, GNOME
Shell without a tray, UKUI with its tray, UKUI's and LXQt's panels with a
task list and no tray, each brought up headless on its own display with its
own session bus; and GNOME Shell (with and without the extension) and
Plasma on Wayland, the game through XWayland. One test body per behaviour,
run on every desktop.

    python3 test_desktops.py BINARY ASSET_DIR [unittest arguments]

e.g. `Kde.test_tray_menu_keys_hide_and_show_the_game`.
"""

import json
import os
import re
import subprocess
import sys
import time
import unittest

import harness
from desktops import KINDS, DesktopSession
from harness import HarnessError, wait_until

BINARY = ASSETS = None
FIELD, PANEL = "^敲洞乐$", "^Burrowbop panel$"
ABOUT, LEADERBOARD = "^关于$", "^排行榜$"
PANEL_OFFSET = (69, -100)
# Points on the panel, relative to its top-left corner.
MENU_IMAGE, MIN_IMAGE = (8, 8), (292, 8)
NEW_BUTTON, PAUSE_BUTTON, HIGHSCORE_BUTTON, ABOUT_BUTTON = 0, 1, 3, 4
TIME_DIGITS = (88, 36, 32, 21)  # the panel's two time digits
COUNTDOWN_STEP = 1.3  # longer than a second of the countdown
DRAG_GRIP, DRAG = (150, 6), (-120, 90)  # a point of the title strip; a drag
# Close pictures, relative to their window.
ABOUT_CLOSE, LEADERBOARD_CLOSE = (270, 247), (120, 282)
# A menu drawn by the tray's host changes at least this many pixels; a
# hover highlight on the icon changes far fewer.
MENU_PIXELS = 5000
SETTLE = 0.3  # a window's first paint lands after its map
CLICK_ATTEMPTS, CLICK_ANSWER = 3, 8  # a click given again after this many seconds
# A task list's button for the game (an icon on UKUI's) is at least this
# wide. Task lists sit left of the panel's clock.
TASK_BUTTON_MIN_WIDTH = 24
TASK_LIST_SHARE = 2 / 3
# The tray menu's Hide and Show entries, by their accelerator letter.
TRAY_MENU_LABELS = {"i": "隐藏", "s": "显示"}
# Points of the playfield outside its rounded shape, near each corner.
CORNER_POINTS = [(0, 0), (10, 2), (2, 10), (436, 0), (426, 2), (434, 10),
                 (0, 283), (10, 281), (2, 273), (436, 283), (426, 281), (434, 273)]
# Points of the board, on the wooden planks and the meadow.
BOARD_SAMPLES = [(60, 200), (140, 180), (218, 160), (300, 140), (380, 200)]


def on_desktops(with_tray):
    """Marks a test that only applies to desktops with (or without) a tray."""
    def mark(test):
        test.with_tray = with_tray
        return test
    return mark


def window_props(desk, wid, *names):
    return desk.run(["xprop", "-id", str(wid), *names], check=False).stdout


class DesktopBehaviour:
    """The tests; a test case class per desktop mixes them in and sets KIND."""

    KIND = None

    @classmethod
    def setUpClass(cls):
        cls.KIND.skip_unless_installed()
        cls.desk = DesktopSession(cls.KIND).__enter__()

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "desk", None):
            cls.desk.close()

    def setUp(self):
        with_tray = getattr(getattr(self, self._testMethodName), "with_tray", None)
        if with_tray is not None and with_tray != bool(self.KIND.tray):
            self.skipTest("this desktop has a tray" if self.KIND.tray else "this desktop has no tray")
        self.shots = 0
        skin_w, _, skin = harness.read_image(os.path.join(ASSETS, "CONTROL1.bmp"))
        self.skin_pixel = tuple(skin[3 * (50 * skin_w + 150):][:3])
        self.board = harness.Screenshot("board", *harness.read_image(os.path.join(ASSETS, "BACKGROUND.bmp")))
        self.addCleanup(self.end_game)
        self.start_game()

    def start_game(self):
        self.desk.workdir = os.path.join(self.desk.root, f"{self._testMethodName}-{self.shots}")
        os.makedirs(self.desk.workdir, exist_ok=True)
        # The desktop as it is before the game: what the playfield's cut-off
        # corners must show.
        self.bare = self.desk.still_screenshot("bare-desktop.png")
        self.game = self.desk.start(BINARY)
        self.field, self.panel = self.desk.wait_window(FIELD), self.desk.wait_window(PANEL)
        self.wait_panel_painted()

    def end_game(self):
        if self.game.poll() is None:
            self.keep("end")
            # A menu left open by a failed step holds the pointer and keyboard.
            self.desk.run(["xdotool", "key", "Escape"], check=False)
            self.game.terminate()
            try:
                self.game.wait(10)
            except subprocess.TimeoutExpired:
                self.game.kill()
                self.game.wait()
        if self.desk.log:
            self.desk.log.close()
            self.desk.log = None

    # -- looking ------------------------------------------------------------
    def keep(self, stage):
        """A screenshot for people to look at, when BURROWBOP_E2E_SHOTS names a directory."""
        directory = os.environ.get("BURROWBOP_E2E_SHOTS")
        if directory:
            self.shots += 1
            name = f"{self.KIND.name}-{self._testMethodName[5:]}-{self.shots:02d}-{stage}.png"
            self.desk.keep_screenshot(self.desk.screenshot(name), directory)

    def wait_panel_painted(self):
        def painted():
            px, py, _, _ = self.panel.geometry()
            return self.desk.screenshot().pixel(px + 150, py + 50) == self.skin_pixel
        wait_until(painted, what="the panel's skin on the screen")

    def board_on_screen(self):
        """Whether the screen shows the playfield's board where the window is."""
        fx, fy, _, _ = self.field.geometry()
        shot = self.desk.screenshot()
        return all(shot.pixel(fx + x, fy + y) == self.board.pixel(x, y) for x, y in BOARD_SAMPLES)

    def game_clients(self):
        """The program's managed windows: (id, title, states)."""
        found = []
        for wid in self.desk.client_ids():
            props = window_props(self.desk, wid, "_NET_WM_PID", "WM_CLASS", "_NET_WM_NAME", "_NET_WM_STATE")
            if f"= {self.game.pid}\n" in props or '"burrowbop"' in props:
                title = props.partition("_NET_WM_NAME(UTF8_STRING) = ")[2].partition("\n")[0]
                states = props.partition("_NET_WM_STATE(ATOM) = ")[2].partition("\n")[0]
                found.append((wid, title.strip('"'), states))
        return found

    def assert_off_the_taskbar(self, when, expected=(FIELD, PANEL)):
        """Every managed window of the game skips the taskbar (the window
        manager may take a moment to list a window and set its state). A
        failure is reported and the test goes on to its next stage."""
        def offenders():
            clients = self.game_clients()
            listed = all(any(re.search(title, c[1]) for c in clients) for title in expected)
            bad = [c[1] for c in clients if "_NET_WM_STATE_SKIP_TASKBAR" not in c[2]]
            return (listed and not bad), bad, clients
        with self.subTest(when):
            try:
                wait_until(lambda: offenders()[0], timeout=5, what="")
            except HarnessError:
                _, bad, clients = offenders()
                raise self.failureException(
                    f"{when}: on the taskbar: {bad}; managed windows of the game: {clients}") from None
            if self.KIND.wayland and self.KIND.current_desktop == "GNOME":
                self.assertEqual(self.on_the_dash(), [], f"{when}: windows of the game on the dash")

    def on_the_dash(self):
        """Titles of the game's windows that GNOME Shell counts for an app of
        its dash and window list."""
        titles = self.desk.gnome_eval(
            "Shell.AppSystem.get_default().get_running().flatMap(a => a.get_windows())"
            f".filter(w => w.get_pid() == {self.game.pid}).map(w => w.get_title())")
        self.assertIsNotNone(titles, "GNOME Shell's Eval gave no answer")
        return json.loads(titles)

    def frame_of(self, window):
        """The top-level ancestor the window manager put the window in."""
        wid = window.id
        while True:
            out = self.desk.run(["xwininfo", "-children", "-id", str(wid)]).stdout
            parent = int(out.partition("Parent window id: ")[2].split()[0], 16)
            root = int(out.partition("Root window id: ")[2].split()[0], 16)
            if parent == root:
                return harness.Window(self.desk, wid)
            wid = parent

    def assert_placed_undecorated(self, window, x, y, what):
        gx, gy, w, h = window.geometry()
        self.assertEqual((gx, gy), (x, y), f"{what}: position")
        self.assertEqual(self.frame_of(window).geometry(), (gx, gy, w, h), f"{what}: a frame around it")

    def assert_both_shown_in_place(self, when):
        wait_until(lambda: self.field.mapped() and self.panel.mapped(), what=f"both windows shown {when}")
        fx, fy, _, _ = self.field.geometry()
        px, py, _, _ = self.panel.geometry()
        self.assertEqual((px - fx, py - fy), PANEL_OFFSET, f"the panel's place {when}")
        wait_until(self.board_on_screen, what=f"the board on the screen {when}")
        self.wait_panel_painted()

    def wait_both_hidden(self, how):
        wait_until(lambda: not self.field.mapped() and not self.panel.mapped(), timeout=10,
                   what=f"both windows hidden by {how}")

    # -- doing ----------------------------------------------------------------
    def click_panel(self, x, y):
        px, py, _, _ = self.panel.geometry()
        self.desk.click(px + x, py + y)

    def click_panel_button(self, index):
        self.click_panel(25 + 55 * index + 15, 75 + 12)

    def click_until(self, click, answered, what):
        """Clicks and waits for the answer. A click on the panel just after
        the game's start is now and then lost on a busy machine (seen on
        openbox, ukwm and KWin on Wayland): it is given again. Each click
        checked here changes what the panel offers (a modal dialog blocks
        it, a hidden panel takes no click), so a late first click does
        nothing twice."""
        for attempt in range(CLICK_ATTEMPTS):
            click()
            try:
                return wait_until(answered, timeout=CLICK_ANSWER, what=what)
            except HarnessError:
                if attempt == CLICK_ATTEMPTS - 1:
                    raise

    def open_dialog(self, button, title):
        self.click_until(lambda: self.click_panel_button(button), lambda: self.desk.find_windows(title),
                         f"window {title!r}")
        dialog = self.desk.wait_window(title)
        wait_until(dialog.mapped, what=f"{title} mapped")
        time.sleep(SETTLE)
        return dialog

    def close_dialog(self, dialog, title, close):
        x, y, _, _ = dialog.geometry()
        self.desk.click(x + close[0], y + close[1])
        self.desk.wait_no_window(title)

    def tray_icon(self):
        # Some panels light an icon up under the pointer: look at it without.
        self.desk.move(10, self.desk.height // 2)
        try:
            return wait_until(self.desk.tray_icon, timeout=30, interval=0.3, what="")
        except HarnessError:
            raise self.failureException("no cat in the tray: the icon is missing or shows another picture") from None

    def open_tray_menu(self):
        """Opens the game's command menu on the tray icon as a player does."""
        icon = self.tray_icon()
        if self.KIND.tray == "xembed":
            # The program opens its own menu, on the press.
            self.desk.press(*icon, button=3)
            try:
                wait_until(lambda: harness.menu_windows(self.desk), what="the menu to open on the right press")
            finally:
                self.desk.release(button=3)
        else:
            # The host draws the menu, on its own terms: a click.
            self.desk.move(*icon)
            before = self.desk.screenshot("before-menu.png")
            self.desk.run(["xdotool", "click", "3"])
            wait_until(lambda: self.changed_pixels(before) > MENU_PIXELS, timeout=20,
                       what="a menu to open on the right click")
        time.sleep(SETTLE)

    def changed_pixels(self, before):
        after = self.desk.screenshot("after.png")
        out = self.desk.run(["compare", "-metric", "AE", before.path, after.path, "null:"], check=False)
        return float((out.stderr.split() or ["0"])[0])

    def choose_in_tray_menu(self, letter, stage):
        if self.KIND.wayland:
            # The compositor's panel is no X client that xdotool could click:
            # the menu the game exports is driven as the panel drives it.
            self.tray_icon()
            self.keep(stage)
            self.assertTrue(self.desk.sni_menu_click(self.game.pid, TRAY_MENU_LABELS[letter]),
                            f"no {TRAY_MENU_LABELS[letter]} in the menu the game exports to the tray")
            return
        self.open_tray_menu()
        self.keep(stage)
        for key in self.KIND.menu_keys(letter):
            self.desk.run(["xdotool", "key", key])

    # -- the tests ----------------------------------------------------------------
    def test_windows_are_placed_undecorated_and_off_the_taskbar(self):
        w, h = self.desk.width, self.desk.height
        fx, fy = (w - 437) // 2, (h - 284) // 2
        self.assert_placed_undecorated(self.field, fx, fy, "the playfield")
        self.assert_placed_undecorated(self.panel, fx + PANEL_OFFSET[0], fy + PANEL_OFFSET[1], "the panel")
        self.keep("start")
        self.assert_off_the_taskbar("at start")

        about = self.open_dialog(ABOUT_BUTTON, ABOUT)
        self.keep("about")
        self.assert_placed_undecorated(about, (w - 330) // 2, (h - 269) // 2, "About")
        ax, ay, _, ah = about.geometry()
        self.assertEqual(self.desk.screenshot().pixel(ax + 5, ay + ah - 5), harness.about_colour(),
                         "About above the playfield")
        self.assert_off_the_taskbar("with About shown", (FIELD, PANEL, ABOUT))
        self.close_dialog(about, ABOUT, ABOUT_CLOSE)

        board = self.open_dialog(HIGHSCORE_BUTTON, LEADERBOARD)
        self.keep("leaderboard")
        self.assert_off_the_taskbar("with the leaderboard shown", (FIELD, PANEL, LEADERBOARD))
        self.close_dialog(board, LEADERBOARD, LEADERBOARD_CLOSE)

        # Dragging the panel's strip brings the playfield along.
        px, py, _, _ = self.panel.geometry()
        self.desk.press(px + DRAG_GRIP[0], py + DRAG_GRIP[1])
        for step in range(1, 11):
            self.desk.move(px + DRAG_GRIP[0] + DRAG[0] * step // 10, py + DRAG_GRIP[1] + DRAG[1] * step // 10)
        self.desk.release()
        wait_until(lambda: self.field.geometry()[:2] == (fx + DRAG[0], fy + DRAG[1]),
                   what=f"the playfield dragged by {DRAG} with the panel")
        self.assert_both_shown_in_place("after a drag")
        self.keep("dragged")
        self.assert_corners_show_the_desktop("after a drag")

    def assert_corners_show_the_desktop(self, when):
        """The cut-off corners show the desktop as it was before the game,
        not the board or the dialogs that were there before."""
        fx, fy, _, _ = self.field.geometry()
        points = [(fx + x, fy + y) for x, y in CORNER_POINTS]
        stale = lambda shot: [(p, shot.pixel(*p), self.bare.pixel(*p)) for p in points
                              if shot.pixel(*p) != self.bare.pixel(*p)]
        try:
            wait_until(lambda: not stale(self.desk.screenshot()), timeout=10, what="")
        except HarnessError:
            shot = self.desk.screenshot("stale-corners.png")
            self.keep("stale-corners")
            raise self.failureException(
                f"{when} the playfield's corners do not show the desktop (point, shown, desktop): "
                f"{stale(shot)}") from None

    @on_desktops(with_tray=True)
    def test_tray_menu_keys_hide_and_show_the_game(self):
        self.keep("tray")
        self.choose_in_tray_menu("i", "menu-to-hide")  # 隐藏(&i)
        self.wait_both_hidden("the key i in the tray menu")
        self.keep("hidden")
        self.choose_in_tray_menu("s", "menu-to-show")  # 显示(&S)
        self.assert_both_shown_in_place("after Hide and Show")
        self.assert_off_the_taskbar("after Hide and Show")

        self.minimise_from_panel()
        self.wait_both_hidden("the minimise image")
        self.choose_in_tray_menu("s", "menu-after-minimise")
        self.assert_both_shown_in_place("after the minimise image and Show")
        self.assert_off_the_taskbar("after the minimise image and Show")

    def time_digits(self):
        px, py, _, _ = self.panel.geometry()
        x, y, w, h = TIME_DIGITS
        return self.desk.screenshot().region(px + x, py + y, w, h)

    def test_the_panels_pause_pauses_a_game_started_from_the_panel(self):
        # A tray's host has taken the icon and its menu by now; taking the
        # menu is no opening of it, so the pause item stays usable.
        if self.KIND.tray:
            self.tray_icon()
        idle = self.time_digits()
        self.click_until(lambda: self.click_panel_button(NEW_BUTTON), lambda: self.time_digits() != idle,
                         "the countdown after New")
        self.click_panel_button(PAUSE_BUTTON)

        def countdown_stopped():
            before = self.time_digits()
            time.sleep(COUNTDOWN_STEP)
            return self.time_digits() == before
        wait_until(countdown_stopped, timeout=10, what="the countdown stopped by the panel's Pause")

    @on_desktops(with_tray=False)
    def test_without_a_tray_a_minimised_game_stays_on_the_window_list(self):
        hide_ways = [("the minimise image", self.minimise_from_panel),
                     ("Hide in the panel's menu", self.hide_from_panel_menu)]
        for how, hide in hide_ways:
            with self.subTest(how):
                if not self.field.mapped():  # stranded by the way before
                    self.end_game()
                    self.start_game()
                band = self.panel_band()
                hide()
                self.wait_iconified_on_the_window_list(how)
                wait_until(lambda: not self.board_on_screen(), what=f"the board gone from the screen after {how}")
                self.keep("minimised")
                if self.KIND.task_list:
                    # As a player restores it: its button on the task list.
                    self.desk.click(*self.wait_task_button(band, how))
                else:
                    self.look_at_the_overview()
                    # As a player restores it from the dash or window list.
                    self.desk.run(["xdotool", "windowactivate", str(self.field.id)], check=False)
                self.assert_both_shown_in_place(f"after {how} and restoring the playfield")
                self.keep("restored")
                self.assert_off_the_taskbar(f"after {how} and restoring the playfield")
                if self.KIND.task_list:
                    self.desk.move(10, self.desk.height // 2)
                    wait_until(lambda: self.task_button(band) is None, timeout=10,
                               what=f"the game's button gone from the task list after restoring it ({how})")

    def look_at_the_overview(self):
        if self.KIND.current_desktop != "GNOME":  # where its window list is
            return
        before = self.desk.screenshot("before-overview.png")
        self.desk.show_overview()
        wait_until(lambda: self.changed_pixels(before) > self.desk.width * self.desk.height // 2,
                   what="the overview on the screen")
        self.keep("overview")
        self.desk.leave_overview()

    def panel_band(self):
        """The desktop's panel as the screen shows it: (top, rows of pixels)."""
        edge, height = self.KIND.panel_band
        top = 0 if edge == "top" else self.desk.height - height
        shot = self.desk.screenshot()
        return top, shot.region(0, top, shot.width, height)

    def task_button(self, band):
        """The middle of what the task list shows now and did not in `band`, or None."""
        top, before = band
        _, now = self.panel_band()
        width = int(self.desk.width * TASK_LIST_SHARE)
        changed = [(x, y) for y, row in enumerate(now) for x, pixel in enumerate(row[:width])
                   if pixel != before[y][x]]
        xs = sorted({x for x, _ in changed})
        if len(xs) < TASK_BUTTON_MIN_WIDTH:
            return None
        return (xs[0] + xs[-1]) // 2, top + (min(y for _, y in changed) + max(y for _, y in changed)) // 2

    def wait_task_button(self, band, how):
        self.desk.move(10, self.desk.height // 2)
        try:
            return wait_until(lambda: self.task_button(band), timeout=10, interval=0.3, what="")
        except HarnessError:
            raise self.failureException(f"after {how} the game has no button on the task list") from None

    def minimise_from_panel(self):
        self.click_until(lambda: self.click_panel(*MIN_IMAGE), lambda: not self.panel.mapped(),
                         "the panel hidden by the minimise image")

    def hide_from_panel_menu(self):
        self.click_until(lambda: self.click_panel(*MENU_IMAGE), lambda: harness.menu_windows(self.desk),
                         "the panel's menu")
        self.desk.run(["xdotool", "key", "i"])

    def wait_iconified_on_the_window_list(self, how):
        def reachable():
            for wid, _, states in self.game_clients():
                if wid == self.field.id:
                    iconic = "Iconic" in window_props(self.desk, wid, "WM_STATE")
                    return iconic and "_NET_WM_STATE_SKIP_TASKBAR" not in states
            return False
        try:
            wait_until(reachable, timeout=10, what="")
        except HarnessError:
            raise self.failureException(
                f"after {how} the playfield is not minimised on the window list: "
                f"mapped={self.field.mapped()}, managed windows of the game: {self.game_clients()}") from None
        self.assertFalse(self.panel.mapped(), f"the panel is still shown after {how}")


# One test class per desktop, e.g. Kde.test_windows_are_placed_undecorated_and_off_the_taskbar.
CLASSES = {"openbox_tint2": "OpenboxTint2", "xfce": "Xfce", "kde": "Kde",
           "gnome_appindicator": "GnomeAppIndicator", "gnome_no_tray": "GnomeNoTray",
           "ukui": "Ukui", "ukui_no_tray": "UkuiNoTray", "lxqt_no_tray": "LxqtNoTray",
           "gnome_wayland_appindicator": "GnomeWaylandAppIndicator", "gnome_wayland_no_tray": "GnomeWaylandNoTray",
           "kde_wayland": "KdeWayland"}
for _kind, _name in CLASSES.items():
    globals()[_name] = type(_name, (DesktopBehaviour, unittest.TestCase), {"KIND": KINDS[_kind]})


if __name__ == "__main__":
    BINARY, ASSETS = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
