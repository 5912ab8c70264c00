"""Chinese input methods for the end-to-end tests: IBus with libpinyin and
Fcitx 5 with its pinyin, each started on its own X server (with a tray, as
a player's desktop has) in the test's own session bus, scratch home and
runtime directory, so that the program under test finds it as a player's
program does:

    with InputMethodSession(INPUT_METHODS["ibus"]) as desk:
        game = desk.start(binary)
        ...                                 # a text field gets the focus
        desk.type_pinyin("zhangsan")        # waits for the candidate window
        desk.commit("space")                # waits for it to go
        text = desk.copied_field_text()

Every step waits for a condition (the daemon owning its bus name, the
engine active, the candidate window mapped or gone, the clipboard
changed), never for a fixed time alone.
"""

import glob
from dataclasses import dataclass, field

import harness
import desktops
from harness import HarnessError, wait_until

# xdotool's delay between keys: input methods drop or reorder keys that
# come faster than their engine answers the previous one.
KEY_DELAY_MS = "80"

IBUS_ENGINE = "libpinyin"
IBUS_PANEL = "org.freedesktop.IBus.Panel"
FCITX_BUS_NAME = "org.fcitx.Fcitx5"
# A letter that starts a pre-edit in pinyin, and how long its candidate
# window may take to show once the input method has it.
PROBE_LETTER = "a"
PROBE_TIMEOUT = 3.0
# What the clipboard holds before a test copies the field's text.
NOTHING_COPIED = "(the clipboard before a copy)"

# Fcitx 5's input method list: pinyin is the default and on from the start
# in every input context, beside the US keyboard that Shift switches to.
FCITX_PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""
FCITX_CONFIG = """\
[Behavior]
ActiveByDefault=True
"""


def ibus_engine_active(desk):
    """Whether the pinyin engine is IBus's global engine, the one every
    input context types with."""
    return desk.run(["ibus", "engine"], check=False).stdout.strip() == IBUS_ENGINE


def ibus_ready_engine(desk):
    """ibus_engine_active(), asking for the engine while it is not."""
    if ibus_engine_active(desk):
        return True
    desk.run(["ibus", "engine", IBUS_ENGINE], check=False)
    return False


def ibus_panel_up(desk):
    """Whether IBus's panel (which draws the candidate window) is on IBus's own bus."""
    address = desk.run(["ibus", "address"], check=False).stdout.strip()
    if not address or address == "(null)":
        return False
    out = desk.run(["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.freedesktop.DBus",
                    "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{IBUS_PANEL}"],
                   check=False, timeout=10)
    return "boolean true" in out.stdout


def start_ibus(desk):
    # Without a preloaded engine the program's input context gets the US
    # keyboard engine whatever `ibus engine` says.
    desk.run(["gsettings", "set", "org.freedesktop.ibus.general", "preload-engines", f"['{IBUS_ENGINE}']"])
    # Not daemonised, so that it ends with the session's process group. Its
    # panel draws the candidate window.
    desk.start_service("ibus-daemon", ["ibus-daemon", "--replace", "--xim"],
                       lambda: ibus_panel_up(desk), "ibus-daemon with its panel")
    desk.wait_for(lambda: ibus_ready_engine(desk), f"IBus's {IBUS_ENGINE} engine", "ibus-daemon")


def start_fcitx(desk):
    desk.write_config("fcitx5/profile", FCITX_PROFILE)
    desk.write_config("fcitx5/config", FCITX_CONFIG)
    # Only the X11 front ends: there is no Wayland here, and no tray watcher
    # for its StatusNotifierItem. Nothing may ask for org.fcitx.Fcitx5 before
    # it is owned: D-Bus activation would start a second daemon.
    desk.start_service("fcitx5", ["fcitx5", "--disable=wayland,waylandim,notificationitem"],
                       lambda: desk.name_owned(FCITX_BUS_NAME))


@dataclass
class InputMethod:
    name: str
    programs: list              # what must be installed
    start: object               # brings the input method up in a session
    candidate_class: str        # the WM_CLASS instance of its candidate window
    # The key that commits 张三 after "zhangsan": the engines guess apart
    # (libpinyin offers 章三 first).
    pick_zhang_san: str
    env: dict = field(default_factory=dict)

    def kind(self):
        """The session around it: a bare X server with trayer's XEmbed tray."""
        def start(desk):
            desk._start_tray()
            self.start(desk)
        return desktops.Kind(self.name, self.programs, start, tray="xembed", env=self.env)

    def skip_unless_installed(self):
        self.kind().skip_unless_installed()


def installed_file(pattern):
    """The installed file that matches a path pattern (a multiarch library
    directory, say), or the pattern itself, which is then found missing."""
    found = glob.glob(pattern)
    return found[0] if found else pattern


# Every session's tools: its tray, and xclip to read what a test copies.
SESSION_PROGRAMS = desktops.COMMON + ["trayer", "xclip"]
INPUT_METHODS = {im.name: im for im in [
    InputMethod("ibus",
                SESSION_PROGRAMS + ["gsettings", "ibus", "ibus-daemon", "/usr/libexec/ibus-ui-gtk3",
                                    "/usr/libexec/ibus-engine-libpinyin"],
                start_ibus, candidate_class="ibus-ui-gtk3", pick_zhang_san="2",
                env={"QT_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus", "GTK_IM_MODULE": "ibus"}),
    InputMethod("fcitx",
                SESSION_PROGRAMS + ["fcitx5", "/usr/share/fcitx5/addon/pinyin.conf",
                                    installed_file("/usr/lib/*/qt6/plugins/platforminputcontexts/"
                                                   "libfcitx5platforminputcontextplugin.so")],
                start_fcitx, candidate_class="fcitx", pick_zhang_san="space",
                env={"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx", "GTK_IM_MODULE": "fcitx"}),
]}


class InputMethodSession(desktops.DesktopSession):
    """Xvfb, trayer, a session bus and one input method."""

    def __init__(self, method, width=1024, height=768):
        super().__init__(method.kind(), width, height)
        self.method = method

    def candidate_windows(self):
        """The input method's mapped candidate windows: its own windows among
        the top-level ones (its tray icon lives inside the tray's window)."""
        found = []
        for line in self.run(["xwininfo", "-root", "-children"]).stdout.splitlines():
            fields = line.split()
            if fields and fields[0].startswith("0x") and f'("{self.method.candidate_class}"' in line:
                window = harness.Window(self, int(fields[0], 16))
                if window.mapped():
                    found.append(window)
        return found

    def wait_field_takes_pinyin(self):
        """Waits until the focused field's keys reach the pinyin engine, and
        leaves the field empty. A window's input context may reach the input
        method a moment after the window shows (Fcitx 5's Qt front end makes
        it at the window's first focus), and keys before that go into the
        field as they are: a probe letter is typed until its candidate
        window shows."""
        def probe():
            self.key("ctrl+a", "BackSpace", PROBE_LETTER)
            try:
                return wait_until(self.candidate_windows, timeout=PROBE_TIMEOUT, what="the probe's candidates")
            except HarnessError:
                return None
        wait_until(probe, interval=0, what=f"{self.method.name} to take the field's keys")
        self.commit("Escape")
        self.key("ctrl+a", "BackSpace")

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", KEY_DELAY_MS, *keys])

    def type_pinyin(self, letters):
        """Types letters into the focused field and waits for the candidate
        window that shows the pre-edit's candidates; returns it."""
        self.run(["xdotool", "type", "--delay", KEY_DELAY_MS, letters])
        return wait_until(self.candidate_windows, what=f"the candidates for {letters!r}")[0]

    def commit(self, key):
        """Ends the pre-edit with key (a candidate's number, space, Return,
        Escape) and waits for the candidate window to go."""
        self.key(key)
        wait_until(lambda: not self.candidate_windows(), what=f"the pre-edit to end with {key}")

    def copied_field_text(self):
        """The focused field's whole text, selected and copied to the clipboard."""
        harness.set_clipboard_text(self, NOTHING_COPIED)
        self.key("ctrl+a", "ctrl+c")
        return wait_until(lambda: (lambda t: t if t != NOTHING_COPIED else None)(harness.clipboard_text(self)),
                          what="the field's text on the clipboard")
