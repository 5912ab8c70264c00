"""Chinese input methods for the end-to-end tests: IBus with libpinyin and
Fcitx 5 with its pinyin, each started on its own X server (with a tray, as
a player's desktop has) in the test's own session bus, scratch home and
runtime directory, so that the program under test finds it as a player's
program does:

    with InputMethodSession(INPUT_METHODS["ibus"]) as desk:
        game = desk.start(binary)
        desk.type_pinyin("zhangsan")        # waits for the pre-edit
        desk.run(["xdotool", "key", "space"])

Every step waits for a condition (the daemon owning its bus name, the
engine active, the candidate window mapped or gone), never for a fixed
time alone.
"""

import os
import unittest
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


def ibus_ready_engine(desk):
    """Whether the pinyin engine is IBus's global engine; asks for it until it is."""
    current = desk.run(["ibus", "engine"], check=False).stdout.strip()
    if current == IBUS_ENGINE:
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
    desk.run(["gsettings", "set", "org.freedesktop.ibus.general", "engines-order", f"['{IBUS_ENGINE}']"])
    # Not daemonised, so that it ends with the session's process group.
    desk.start_service("ibus-daemon", ["ibus-daemon", "--replace", "--xim", "--panel=/usr/libexec/ibus-ui-gtk3"],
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


INPUT_METHODS = {im.name: im for im in [
    InputMethod("ibus", desktops.COMMON + ["trayer", "gsettings", "ibus", "ibus-daemon",
                                           "/usr/libexec/ibus-ui-gtk3", "/usr/libexec/ibus-engine-libpinyin"],
                start_ibus, candidate_class="ibus-ui-gtk3", pick_zhang_san="2",
                env={"QT_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus", "GTK_IM_MODULE": "ibus"}),
    InputMethod("fcitx", desktops.COMMON + ["trayer", "fcitx5",
                                            "/usr/lib/x86_64-linux-gnu/fcitx5/libpinyin.so",
                                            "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforminputcontexts/"
                                            "libfcitx5platforminputcontextplugin.so"],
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

    def type_keys(self, text):
        self.run(["xdotool", "type", "--delay", KEY_DELAY_MS, text])

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", KEY_DELAY_MS, *keys])
