"""Runs the real program under Xvfb, with a tray (trayer) and a PulseAudio
null sink, each test on its own display and in its own empty directory.

    with Desktop() as desk:
        game = desk.start(binary)
        field = desk.wait_window("敲洞乐")
        shot = desk.screenshot()
        desk.click(x, y)

Everything waits for a condition with a timeout, never for a fixed time
alone. Only the Python standard library and the Debian tools of
scripts/debian-packages.txt are used.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

DEFAULT_TIMEOUT = 20.0


class HarnessError(AssertionError):
    pass


def wait_until(condition, timeout=DEFAULT_TIMEOUT, interval=0.05, what="condition"):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Screenshot:
    """The whole screen as RGB bytes, read with ImageMagick."""

    def __init__(self, path, width, height, data):
        self.path, self.width, self.height, self.data = path, width, height, data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def region(self, x, y, w, h):
        return [[self.pixel(x + i, y + j) for i in range(w)] for j in range(h)]


def read_image(path):
    """(width, height, RGB bytes) of any image file ImageMagick reads."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def same(shot, sx, sy, picture, px, py, w, h):
    """Whether a screen rectangle shows exactly that part of a picture."""
    return all(shot.pixel(sx + i, sy + j) == picture.pixel(px + i, py + j)
               for j in range(h) for i in range(w))


ASSET_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "res")


def asset(name, directory=ASSET_DIR):
    """One of the program's pictures, as a Screenshot to compare with."""
    w, h, data = read_image(os.path.join(directory, name))
    return Screenshot(name, w, h, data)


def about_colour():
    """The About window's flat ground, as its picture has it."""
    return asset("ABOUT.bmp").pixel(0, 0)


# The panel's two-digit numbers: the left edge of their tens digit in the
# panel, and the strip of ten 16 x 21 digits they are drawn from.
TIME_DIGITS = (88, "LEDDIGITS.bmp")
SCORE_DIGITS = (208, "SCOREDIGITS.bmp")


def panel_number(shot, panel_x, panel_y, left, strip):
    """The two digits the panel at (panel_x, panel_y) shows at `left` as a
    number, or None when they are not two digits of `strip`."""
    found = []
    for k in range(2):
        match = [d for d in range(10)
                 if same(shot, panel_x + left + 16 * k, panel_y + 36, strip, 16 * d, 0, 16, 21)]
        if len(match) != 1:
            return None
        found.append(match[0])
    return 10 * found[0] + found[1]


class Window:
    def __init__(self, desk, wid):
        self.desk, self.id = desk, wid

    def geometry(self):
        """(x, y, width, height) on the screen, from xwininfo."""
        out = self.desk.run(["xwininfo", "-id", str(self.id)]).stdout
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def mapped(self):
        out = self.desk.run(["xwininfo", "-id", str(self.id)], check=False).stdout
        return "IsViewable" in out

    def prop(self, name):
        return self.desk.run(["xprop", "-id", str(self.id), name], check=False).stdout


class Desktop:
    """Xvfb + trayer + PulseAudio null sink, torn down on exit."""

    def __init__(self, width=1024, height=768, tray=True, sound=True, glx=False):
        self.width, self.height = width, height
        self.tray, self.sound, self.glx = tray, sound, glx
        self.procs = []
        self.root = tempfile.mkdtemp(prefix="burrowbop-e2e-")
        self.env = dict(os.environ)
        self.workdir = os.path.join(self.root, "work")
        os.mkdir(self.workdir)
        self.program = None
        self._shots = 0

    # -- services ---------------------------------------------------------
    def __enter__(self):
        try:
            self._start_xvfb()
            if self.sound:
                self._start_pulse()
            if self.tray:
                self._start_tray()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, args, **kw):
        proc = subprocess.Popen(args, env=kw.pop("env", self.env), stdout=kw.pop("stdout", subprocess.DEVNULL),
                                stderr=kw.pop("stderr", subprocess.DEVNULL),
                                start_new_session=True, **kw)
        self.procs.append(proc)
        return proc

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        # Compositing desktops (kwin, gnome-shell) draw through GLX with Mesa's llvmpipe.
        glx = ["+extension", "GLX"] if self.glx else []
        # Without -noreset the server resets whenever its last client leaves
        # (a polling xprop, say), and a program connecting just then fails.
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                     f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset",
                     "+extension", "SHAPE", *glx],
                    pass_fds=(write_fd,))
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise HarnessError("Xvfb did not report its display")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        wait_until(lambda: self.run(["xdpyinfo"], check=False).returncode == 0, what="Xvfb")

    def _start_pulse(self):
        runtime = os.path.join(self.root, "runtime")
        home = os.path.join(self.root, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=home, PULSE_RUNTIME_PATH=os.path.join(runtime, "pulse"))
        self.run(["pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n", "--use-pid-file=yes",
                  "--load=module-null-sink sink_name=null", "--load=module-native-protocol-unix"])
        wait_until(lambda: self.run(["pactl", "info"], check=False).returncode == 0, what="PulseAudio")
        self.run(["pactl", "set-default-sink", "null"], check=False)

    def _stop_pulse(self):
        if self.sound and "XDG_RUNTIME_DIR" in self.env:
            self.run(["pulseaudio", "--kill"], check=False)

    def _start_tray(self):
        # trayer now and then dies at start on a busy machine: start it again.
        log = open(os.path.join(self.root, "trayer.log"), "a")
        for attempt in range(3):
            tray = self._spawn(["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                                "--height", "32", "--SetDockType", "true", "--transparent", "false"],
                               stdout=log, stderr=subprocess.STDOUT)
            try:
                # Its window exists before it is mapped, and an empty tray may stay unmapped.
                wait_until(lambda: self.find_windows("trayer", check_class=True, visible=False)
                           or tray.poll() is not None, what="trayer")
            except HarnessError:
                tray.kill()
                continue
            if tray.poll() is None:
                return
        log.close()
        with open(os.path.join(self.root, "trayer.log")) as f:
            raise HarnessError("trayer did not start: " + f.read()[-500:])

    def close(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        if getattr(self, "log", None):
            self.log.close()
            self.log = None
        self._stop_pulse()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
        self.procs.clear()
        if os.environ.get("BURROWBOP_E2E_KEEP"):
            print("kept", self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    # -- the program ------------------------------------------------------
    def run(self, args, check=True, **kw):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, text=True, **kw)

    def start(self, binary, *args):
        """Starts the program in the empty working directory."""
        self.log = open(os.path.join(self.root, "program.log"), "w")
        self.program = self._spawn([binary, *args], cwd=self.workdir, stdout=self.log,
                                   stderr=subprocess.STDOUT)
        return self.program

    def program_log(self):
        with open(os.path.join(self.root, "program.log")) as f:
            return f.read()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: self.program.poll() is not None, timeout, what="the program to end")
        return self.program.returncode

    # -- windows ----------------------------------------------------------
    def find_windows(self, name, check_class=False, visible=True):
        kind = "--class" if check_class else "--name"
        only = ["--onlyvisible"] if visible else []
        out = self.run(["xdotool", "search", *only, kind, name], check=False).stdout
        return [int(w) for w in out.split()]

    def wait_window(self, name, timeout=DEFAULT_TIMEOUT):
        """The one visible window whose title matches `name` (a regex)."""
        ids = wait_until(lambda: self.find_windows(name), timeout, what=f"window {name!r}")
        return Window(self, ids[0])

    def wait_no_window(self, name, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: not self.find_windows(name), timeout, what=f"window {name!r} to go")

    # -- input and pixels -------------------------------------------------
    def move(self, x, y):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    def click(self, x, y, button=1):
        self.move(x, y)
        self.run(["xdotool", "click", str(button)])

    def press(self, x, y, button=1):
        self.move(x, y)
        self.run(["xdotool", "mousedown", str(button)])

    def release(self, button=1):
        self.run(["xdotool", "mouseup", str(button)])

    def screenshot(self, name=None):
        self._shots += 1
        path = os.path.join(self.root, name or f"shot{self._shots}.png")
        self.run(["import", "-window", "root", path])
        w, h, data = read_image(path)
        return Screenshot(path, w, h, data)

    def keep_screenshot(self, shot, directory):
        """Copies a screenshot out of the temporary tree (for looking at it)."""
        os.makedirs(directory, exist_ok=True)
        shutil.copy(shot.path, directory)

    # -- sound ------------------------------------------------------------
    def start_recording(self):
        """Records what the null sink plays; stop_recording() returns the bytes."""
        path = os.path.join(self.root, f"sink{self._shots}.raw")
        self._rec_path = path
        self._rec = self._spawn(["parec", "-d", "null.monitor", "--raw", "--format=u8",
                                 "--channels=1", "--rate=22050", path])
        wait_until(lambda: os.path.exists(path), what="parec")
        return path

    def stop_recording(self):
        self._rec.send_signal(signal.SIGINT)
        self._rec.wait(5)
        with open(self._rec_path, "rb") as f:
            return f.read()


def menu_windows(desk):
    """The program's mapped popup menus. xdotool's name search does not see
    popups, so the window tree is read instead."""
    found = []
    for line in desk.run(["xwininfo", "-root", "-tree"]).stdout.splitlines():
        fields = line.split()
        if len(fields) > 4 and fields[1] == '"Burrowbop":' and '("burrowbop"' in line:
            width = int(fields[-2].split("x")[0])
            if width > 60 and Window(desk, int(fields[0], 16)).mapped():
                found.append(int(fields[0], 16))
    return found


def start_game(test, binary, *args, prepare=None):
    """A desktop (closed at the test's cleanup) with the program started on it;
    returns it with the playfield and the panel window once both are shown.
    prepare(desk), when given, runs just before the start (files, env)."""
    desk = Desktop().__enter__()
    test.addCleanup(desk.close)
    if prepare:
        prepare(desk)
    desk.start(binary, *args)
    return desk, desk.wait_window("^敲洞乐$"), desk.wait_window("^Burrowbop panel$")


def loudness(samples):
    """Largest distance from silence (128) of unsigned 8-bit samples."""
    return max((abs(b - 128) for b in samples), default=0)


# -- a new record ---------------------------------------------------------
GAME_SECONDS = 59
RECORD_DIALOG = "^您创造了一个新的记录$"
LEADERBOARD = "^排行榜$"
# Burrow reference points; (X + 28, Y + 50) lies inside the target of every
# rising frame.
BURROWS = [(187, 48), (247, 58), (304, 66), (127, 79), (189, 90), (262, 98),
           (75, 116), (146, 126), (222, 134)]
PANEL_OFFSET = (69, -100)
NEW_GAME_BUTTON = (25 + 15, 75 + 12)   # the middle of the panel's first button
LEADERBOARD_CLOSE = (90 + 30, 270 + 12)
QUIT_BUTTON = (25 + 55 * 2 + 15, 75 + 12)   # the third


def play_to_the_record_dialog(desk, field):
    """Starts a game from the panel, hits rats until the panel counts one,
    and waits for the end of the game to ask for the record's name (a
    score file whose tenth place is free or lower makes one hit a record);
    returns the name dialog. No game can be shorter than its 59 seconds."""
    fx, fy, _, _ = field.geometry()
    px, py = fx + PANEL_OFFSET[0], fy + PANEL_OFFSET[1]
    # The panel takes clicks once its skin is on the screen.
    wait_until(lambda: desk.screenshot().pixel(px + 150, py + 50) != (0, 0, 0), what="the panel's first paint")
    desk.click(px + NEW_GAME_BUTTON[0], py + NEW_GAME_BUTTON[1])
    scores = asset(SCORE_DIGITS[1])

    def hit():
        for x, y in BURROWS:
            desk.click(fx + x + 28, fy + y + 50)
        return panel_number(desk.screenshot(), px, py, SCORE_DIGITS[0], scores)
    wait_until(hit, timeout=GAME_SECONDS - 5, interval=0, what="a hit")
    desk.move(5, 5)
    return desk.wait_window(RECORD_DIALOG, timeout=GAME_SECONDS + 30)


def ink_mask(shot, x, y, w, h):
    """The dark pixels (text, not the light picture behind it) of a screen
    rectangle, as offsets from its corner."""
    return {(i, j) for j in range(h) for i in range(w) if max(shot.pixel(x + i, y + j)) < 140}


def clipboard_text(desk):
    """The X clipboard's text (what a program copied last), or None."""
    out = desk.run(["xclip", "-selection", "clipboard", "-o"], check=False, timeout=10)
    return out.stdout if out.returncode == 0 else None


def set_clipboard_text(desk, text):
    """Puts text on the X clipboard; xclip serves it until another program copies."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=desk.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=10)
    wait_until(lambda: clipboard_text(desk) == text, what="the clipboard set")


def score_file_names(path):
    """Each section's Name as the bytes in the file: {section: bytes}."""
    names, section = {}, None
    with open(path, "rb") as f:
        for line in f.read().replace(b"\r\n", b"\n").split(b"\n"):
            if line.startswith(b"["):
                section = line.strip()[1:-1].decode("ascii", "replace")
            key, eq, value = line.partition(b"=")
            if eq and key.strip().lower() == b"name" and section not in names:
                names[section] = value
    return names
