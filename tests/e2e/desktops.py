"""Real desktops for the end-to-end tests, each on its own X server with its
own D-Bus session and scratch home, started and torn down by the test. A
Wayland compositor (GNOME Shell, KWin) runs headless and starts its own
XWayland server for the game; its screenshots come from the compositor:

    with DesktopSession(KINDS["kde"]) as desk:
        game = desk.start(binary)
        icon = desk.tray_icon()

Every service is waited for by a condition (a window manager announced, a
bus name owned, the tray selection owned, an overview left), never by a
fixed sleep alone. At the end every process of the session is killed: the
process groups that were started, and whatever they left behind that still
carries the session's scratch directory in its environment.
"""

import ctypes
import ctypes.util
import json
import os
import re
import shutil
import signal
import subprocess
import time
import unittest
from dataclasses import dataclass, field

import harness
from harness import HarnessError, wait_until

STARTUP_TIMEOUT = 60.0
STILL_SCREEN = 1.0  # seconds without a change
SNI_WATCHER = "org.kde.StatusNotifierWatcher"
XEMBED_TRAY = "_NET_SYSTEM_TRAY_S0"
APPINDICATOR = "ubuntu-appindicators@ubuntu.com"
EXTENSION_DIR = f"/usr/share/gnome-shell/extensions/{APPINDICATOR}"
UKUI_PANEL_CONF = "/usr/share/ukui/panel.conf"
# The tray picture is a cat's face in this orange; the 16 x 16 face that
# must not stand in for it is yellow (255, 214, 40), well outside the
# tolerance.
CAT_ORANGE = (240, 150, 50)
CAT_TOLERANCE = 20
CAT_MIN_PIXELS = 12

TINT2RC = """\
rounded = 0
border_width = 0
background_color = #2b2b2b 100
border_color = #000000 0

rounded = 2
border_width = 1
background_color = #505050 100
border_color = #909090 100

panel_items = TS
panel_size = 100% 30
panel_position = bottom center horizontal
panel_background_id = 1
panel_layer = top
strut_policy = follow_size
taskbar_mode = single_desktop
taskbar_name = 0
task_text = 1
task_icon = 1
task_maximum_size = 200 30
task_padding = 4 2 4
task_font_color = #ffffff 100
task_background_id = 2
task_active_background_id = 2
task_tooltip = 0
systray_padding = 4 0 4
systray_icon_size = 24
"""

# One bottom panel: a task list, a spacer, the notification area.
XFCE_PANEL_XML = """\
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=512;y=754"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
        <value type="int" value="3"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
    <property name="plugin-2" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-3" type="string" value="systray"/>
  </property>
</channel>
"""


# -- X selections -------------------------------------------------------------
_xlib = None


def selection_owned(display, selection):
    """Whether some client owns an X selection (the XEmbed tray's, say)."""
    global _xlib
    if _xlib is None:
        _xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        _xlib.XOpenDisplay.restype = ctypes.c_void_p
        _xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _xlib.XInternAtom.restype = ctypes.c_ulong
        _xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        _xlib.XGetSelectionOwner.restype = ctypes.c_ulong
        _xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = _xlib.XOpenDisplay(display.encode())
    if not dpy:
        return False
    try:
        return _xlib.XGetSelectionOwner(dpy, _xlib.XInternAtom(dpy, selection.encode(), 0)) != 0
    finally:
        _xlib.XCloseDisplay(dpy)


# -- the session ----------------------------------------------------------------
class DesktopSession(harness.Desktop):
    """Xvfb, a session bus and one desktop's window manager, panel and tray."""

    def __init__(self, kind, width=1024, height=768):
        super().__init__(width, height, tray=False, sound=False, glx=kind.glx)
        self.kind = kind

    def __enter__(self):
        try:
            if not self.kind.wayland:
                self._start_xvfb()
            self._start_session_bus()
            self.kind.start(self)
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        super().close()
        self._kill_leftovers()

    def _start_session_bus(self):
        dirs = {"XDG_RUNTIME_DIR": "run", "HOME": "home", "XDG_CONFIG_HOME": "config",
                "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache"}
        for var, sub in dirs.items():
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[var] = path
        for var in ("SESSION_MANAGER", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP", "DBUS_SYSTEM_BUS_ADDRESS",
                    "GNOME_SETUP_DISPLAY", "KDE_FULL_SESSION", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"):
            self.env.pop(var, None)
        self.env.update(XDG_SESSION_TYPE="wayland" if self.kind.wayland else "x11",
                        XDG_CURRENT_DESKTOP=self.kind.current_desktop, NO_AT_BRIDGE="1", **self.kind.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus("session", ["--session"])

    def _start_bus(self, name, config):
        socket = os.path.join(self.root, f"{name}_bus")
        self.spawn_logged(f"dbus-{name}", ["dbus-daemon", *config, "--nofork", f"--address=unix:path={socket}"])
        wait_until(lambda: os.path.exists(socket), what=f"the {name} bus")
        return f"unix:path={socket}"

    def start_system_bus(self):
        """A private system bus: gnome-shell wants one, and a container may
        have seats but no system bus."""
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self._start_bus(
            "system", ["--config-file=/usr/share/dbus-1/session.conf"])

    def screenshot(self, name=None):
        """What the screen shows. XWayland's root window does not show the
        compositor's picture: on Wayland the compositor takes it."""
        if not self.kind.wayland:
            return super().screenshot(name)
        self._shots += 1
        path = os.path.join(self.root, name or f"shot{self._shots}.png")
        self.kind.capture(self, path)
        return harness.Screenshot(path, *harness.read_image(path))

    def still_screenshot(self, name):
        """A screenshot once the screen has stopped changing (a wallpaper
        loading, a panel laying itself out)."""
        def still():
            before = self.screenshot()
            time.sleep(STILL_SCREEN)
            after = self.screenshot(name)
            return after if after.data == before.data else None
        return self.wait_for(still, "the desktop to stop changing")

    def spawn_logged(self, name, args, **kw):
        log = open(os.path.join(self.root, f"{name}.log"), "ab")
        try:
            return self._spawn(args, stdout=log, stderr=subprocess.STDOUT, **kw)
        finally:
            log.close()

    def log_tail(self, name, chars=1500):
        try:
            with open(os.path.join(self.root, f"{name}.log"), errors="replace") as f:
                return f.read()[-chars:]
        except OSError:
            return ""

    def _kill_leftovers(self):
        """Processes that daemonised or were started by a bus's activation
        carry the session's scratch directory in their environment."""
        marker = self.root.encode()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            found = []
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{pid}/environ", "rb") as f:
                        if marker in f.read():
                            found.append(int(pid))
                except OSError:
                    continue
            for pid in found:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            if not found:
                return
            try:
                wait_until(lambda: all(not os.path.exists(f"/proc/{p}") or _zombie(p) for p in found),
                           timeout=5, what="leftover processes to end")
                return
            except HarnessError:
                continue

    # -- conditions -----------------------------------------------------------
    def write_config(self, relative, text):
        path = os.path.join(self.env["XDG_CONFIG_HOME"], relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        return path

    def dbus(self, dest, path, method, *args):
        """The reply of a session-bus call as text, None on an error or no
        answer within 10 s."""
        out = self.run(["dbus-send", "--session", "--print-reply", "--reply-timeout=10000", f"--dest={dest}",
                        path, method, *args], check=False, timeout=15)
        return out.stdout if out.returncode == 0 else None

    def name_owned(self, name):
        reply = self.dbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.NameHasOwner", f"string:{name}")
        return bool(reply and "boolean true" in reply)

    def dbus_property(self, dest, path, interface, prop):
        return self.dbus(dest, path, "org.freedesktop.DBus.Properties.Get",
                         f"string:{interface}", f"string:{prop}")

    def sni_host_ready(self):
        """A StatusNotifierItem host is registered with the watcher, so a
        program that makes its tray icon now gets an item."""
        reply = self.dbus_property(SNI_WATCHER, "/StatusNotifierWatcher", SNI_WATCHER,
                                   "IsStatusNotifierHostRegistered")
        return bool(reply and "boolean true" in reply)

    def overview_active(self):
        """Whether GNOME Shell shows its overview (with the window list)."""
        reply = self.dbus_property("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "OverviewActive")
        return bool(reply and "boolean true" in reply)

    def show_overview(self):
        if self.kind.wayland:  # the keyboard of XWayland does not reach the shell
            self.gnome_eval("Main.overview.show()")
        else:
            self.run(["xdotool", "key", "super"])
        self.wait_for(self.overview_active, "GNOME's overview to open")

    def leave_overview(self):
        def left():
            if not self.overview_active():
                return True
            if self.kind.wayland:
                self.gnome_eval("Main.overview.hide()")
            else:
                self.run(["xdotool", "key", "Escape"], check=False)
            return False
        self.wait_for(left, "GNOME's overview to close", "gnome-shell")

    def gnome_eval(self, script):
        """The result of JavaScript run in GNOME Shell (in unsafe mode) as
        text, or None."""
        out = self.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                        "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script], check=False, timeout=20)
        match = re.match(r"\(true, '(.*)'\)$", out.stdout.strip(), re.S)
        return match.group(1) if match else None

    # -- the tray's menu over D-Bus, as a host that draws it drives it ----------
    def sni_item_of(self, pid):
        """(service, path) of the StatusNotifierItem that process `pid` registered, or None."""
        reply = self.dbus_property(SNI_WATCHER, "/StatusNotifierWatcher", SNI_WATCHER,
                                   "RegisteredStatusNotifierItems") or ""
        # "service/path"; GNOME's extension writes "service@/path".
        for service, path in re.findall(r'string "([^"/@]+)@?(/[^"]*)"', reply):
            owner = self.dbus("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{service}")
            if owner and f"uint32 {pid}" in owner:
                return service, path
        return None

    def sni_menu_click(self, pid, label):
        """Opens the item's exported menu (AboutToShow) and clicks the entry
        whose label starts with `label`; False when there is none."""
        service, path = self.wait_for(lambda: self.sni_item_of(pid), "the game's tray item")
        menu = re.search(r'object path "([^"]+)"',
                         self.dbus_property(service, path, "org.kde.StatusNotifierItem", "Menu") or "")
        if not menu:
            return False
        call = ["gdbus", "call", "--session", "--dest", service, "--object-path", menu.group(1), "--method"]
        self.run(call + ["com.canonical.dbusmenu.AboutToShow", "0"], check=False, timeout=20)
        layout = self.run(call + ["com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]"], check=False,
                          timeout=20).stdout
        for entry, props in re.findall(r"\((\d+), \{([^{}]*)\}", layout):
            if re.search(r"'label': <'" + re.escape(label), props):
                self.run(call + ["com.canonical.dbusmenu.Event", entry, "clicked", "<0>", "0"], timeout=20)
                return True
        return False

    def xembed_tray_ready(self):
        return selection_owned(self.env["DISPLAY"], XEMBED_TRAY)

    def window_manager_ready(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
        return "window id" in out

    def client_ids(self):
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False).stdout
        return [int(w, 16) for w in out.partition("#")[2].replace(",", " ").split()]

    def mapped_client_of_class(self, wm_class):
        for wid in self.client_ids():
            window = harness.Window(self, wid)
            if f'"{wm_class}"' in window.prop("WM_CLASS") and window.mapped():
                return window
        return None

    def start_service(self, name, args, ready, what=None, env=None):
        """Starts one of the desktop's programs and waits until ready(). A
        program that dies at its start is started again, twice at most."""
        for attempt in range(3):
            proc = self.spawn_logged(name, args, env=env or self.env)
            self.wait_for(lambda: ready() or proc.poll() is not None, what or name, name)
            if proc.poll() is None or ready():
                return proc
        raise HarnessError(f"{what or name} ended at each of three starts:\n{self.log_tail(name)}")

    def wait_for(self, condition, what, log=None):
        try:
            return wait_until(condition, STARTUP_TIMEOUT, interval=0.2, what=what)
        except HarnessError as e:
            raise HarnessError(f"{e}\n{self.log_tail(log) if log else ''}") from None

    # -- the tray icon ---------------------------------------------------------
    def tray_icon(self, shot=None):
        """The middle of the cat in the desktop's panel band, or None."""
        shot = shot or self.screenshot()
        edge, height = self.kind.panel_band
        top = 0 if edge == "top" else self.height - height
        xs, ys = [], []
        for y in range(top, top + height):
            row = y * shot.width * 3
            for x in range(shot.width):
                i = row + 3 * x
                if all(abs(shot.data[i + k] - CAT_ORANGE[k]) <= CAT_TOLERANCE for k in range(3)):
                    xs.append(x)
                    ys.append(y)
        if len(xs) < CAT_MIN_PIXELS:
            return None
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def _zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0] == "Z"
    except OSError:
        return True


# -- the desktops ------------------------------------------------------------------
def start_openbox_tint2(desk):
    desk.start_service("openbox", ["openbox"], desk.window_manager_ready)
    rc = desk.write_config("tint2/tint2rc", TINT2RC)
    desk.start_service("tint2", ["tint2", "-c", rc],
                       lambda: desk.xembed_tray_ready() and desk.mapped_client_of_class("tint2"),
                       "tint2 with its tray")


def start_xfce(desk):
    desk.write_config("xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml", XFCE_PANEL_XML)
    desk.start_service("xfwm4", ["xfwm4", "--compositor=off"], desk.window_manager_ready)
    desk.start_service("xfce4-panel", ["xfce4-panel"],
                       lambda: desk.mapped_client_of_class("xfce4-panel") and desk.sni_host_ready(),
                       "xfce4-panel with its tray")


def start_kde(desk):
    desk.start_service("kwin_x11", ["kwin_x11"], desk.window_manager_ready)
    start_kde_services(desk)


def start_kde_services(desk, env=None):
    desk.start_service("kded5", ["kded5"], lambda: desk.name_owned("org.kde.kded5"), env=env)
    # The watcher is a kded module of the session's second phase, which
    # only a full session start (ksmserver) would load.
    desk.dbus("org.kde.kded5", "/kded", "org.kde.kded5.loadModule", "string:statusnotifierwatcher")
    desk.wait_for(lambda: desk.name_owned(SNI_WATCHER), "kded5's StatusNotifierWatcher", "kded5")
    # On Wayland plasmashell is no X client: its tray's host tells that it is up.
    desk.start_service("plasmashell", ["plasmashell"],
                       lambda: (env or desk.mapped_client_of_class("plasmashell")) and desk.sni_host_ready(),
                       "plasmashell with its system tray", env=env)
    # The wallpaper comes a while after the panel; before it the screen is black.
    desk.wait_for(lambda: desk.screenshot().pixel(desk.width // 2, desk.height // 4) != (0, 0, 0),
                  "plasmashell's wallpaper", "plasmashell")


def gnome_settings(desk, extensions):
    settings = [("org.gnome.shell", "enabled-extensions", repr(extensions)),
                ("org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"),
                ("org.gnome.desktop.interface", "enable-animations", "false"),
                # No banners over the windows (such as "Screen Lock disabled").
                ("org.gnome.desktop.notifications", "show-banners", "false")]
    for schema, key, value in settings:
        desk.run(["gsettings", "set", schema, key, value])


def start_gnome(desk, extensions):
    desk.start_system_bus()
    gnome_settings(desk, extensions)
    desk.start_service("gnome-shell", ["gnome-shell", "--x11", "--replace"],
                       lambda: desk.window_manager_ready() and desk.name_owned("org.gnome.Shell"))
    settle_gnome(desk, extensions)


def settle_gnome(desk, extensions):
    """Waits for the extension's tray, and leaves the overview."""
    if extensions:
        desk.wait_for(desk.sni_host_ready, "the AppIndicator extension's tray", "gnome-shell")
    # The shell opens in the overview once its start-up is complete; Escape
    # leaves it. Without the overview (a future default) there is nothing to leave.
    try:
        wait_until(desk.overview_active, 20, interval=0.2, what="GNOME's overview")
    except HarnessError:
        pass
    desk.leave_overview()


# -- Wayland sessions: the game runs through XWayland ---------------------------
WAYLAND_SOCKET = "wayland-burrowbop"
# GNOME 43 lets only callers in unsafe mode use Eval and Screenshot; a
# test's own extension switches it on.
UNSAFE_MODE = "burrowbop-e2e-unsafe-mode@example.org"
UNSAFE_MODE_FILES = {
    "metadata.json": json.dumps({"uuid": UNSAFE_MODE, "name": "Unsafe mode for tests",
                                 "description": "Lets the end-to-end tests use Eval and Screenshot.",
                                 "shell-version": ["43"]}),
    "extension.js": "function init() {}\n"
                    "function enable() { global.context.unsafe_mode = true; }\n"
                    "function disable() { global.context.unsafe_mode = false; }\n",
}


def xwayland_of(desk):
    """(display, auth file) of the XWayland server the session's compositor
    started, or None: it carries the session's scratch directory in its environment."""
    marker = desk.root.encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
            if not args[0].endswith(b"Xwayland"):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if marker not in f.read():
                    continue
        except OSError:
            continue
        args = [a.decode() for a in args]
        display = next((a for a in args if re.fullmatch(r":\d+", a)), None)
        auth = args[args.index("-auth") + 1] if "-auth" in args else None
        return display, auth
    return None


def use_xwayland(desk, display, auth):
    desk.env.update(DISPLAY=display, WAYLAND_DISPLAY=WAYLAND_SOCKET)
    if auth:
        desk.env["XAUTHORITY"] = auth
    # As in a real session: the program picks its platform itself.
    desk.env.pop("QT_QPA_PLATFORM", None)
    # Programs the session bus starts on demand (kactivitymanagerd, which
    # plasmashell needs) find the displays too.
    given = ",".join(f"{var},{desk.env[var]}" for var in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY") if var in desk.env)
    desk.dbus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.UpdateActivationEnvironment",
              f"dict:string:string:{given}")
    desk.wait_for(desk.window_manager_ready, "the compositor's X11 window manager on XWayland")


def start_gnome_wayland(desk, extensions):
    # Mutter makes the socket directory 1755 when it creates it, and then
    # XWayland cannot create its socket there.
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    os.chmod("/tmp/.X11-unix", 0o1777)
    desk.start_system_bus()
    directory = os.path.join(desk.env["XDG_DATA_HOME"], "gnome-shell", "extensions", UNSAFE_MODE)
    os.makedirs(directory, exist_ok=True)
    for name, text in UNSAFE_MODE_FILES.items():
        with open(os.path.join(directory, name), "w") as f:
            f.write(text)
    gnome_settings(desk, extensions + [UNSAFE_MODE])
    desk.start_service("gnome-shell", ["gnome-shell", "--wayland", "--headless", "--virtual-monitor",
                                       f"{desk.width}x{desk.height}", "--wayland-display", WAYLAND_SOCKET],
                       lambda: desk.name_owned("org.gnome.Shell") and xwayland_of(desk))
    use_xwayland(desk, *xwayland_of(desk))
    desk.wait_for(lambda: desk.gnome_eval("1") == "1", "GNOME Shell's unsafe mode", "gnome-shell")
    settle_gnome(desk, extensions)


def capture_gnome(desk, path):
    out = desk.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
                    "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot",
                    "false", "false", path], check=False, timeout=30)
    if not out.stdout.startswith("(true"):
        raise HarnessError(f"GNOME Shell took no screenshot: {out.stdout}{out.stderr}")


def start_kde_wayland(desk):
    # The packaged binary's file capability makes it fail in a container.
    kwin = os.path.join(desk.root, "kwin_wayland")
    shutil.copy(shutil.which("kwin_wayland"), kwin)
    # KWin hands its XWayland display to the programs it starts.
    env_file = os.path.join(desk.root, "kwin-children.env")
    script = os.path.join(desk.root, "kwin-session.sh")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\nenv > {env_file}.part && mv {env_file}.part {env_file}\nexec sleep infinity\n")
    os.chmod(script, 0o755)
    desk.env["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1"
    desk.start_service("kwin_wayland", [kwin, "--virtual", "--xwayland", "--width", str(desk.width),
                                        "--height", str(desk.height), "--socket", WAYLAND_SOCKET,
                                        "--no-lockscreen", script],
                       lambda: os.path.exists(env_file))
    with open(env_file) as f:
        given = dict(line.rstrip("\n").partition("=")[::2] for line in f if "=" in line)
    use_xwayland(desk, given["DISPLAY"], given.get("XAUTHORITY"))
    # KDE's own programs draw as Wayland clients.
    start_kde_services(desk, dict(desk.env, QT_QPA_PLATFORM="wayland"))


# Passing the pipe needs a D-Bus binding with file descriptors (python3-dbus,
# for Debian's own Python).
SYSTEM_PYTHON = "/usr/bin/python3"
PYTHON_DBUS = "/usr/lib/python3/dist-packages/dbus"
KWIN_CAPTURE = """
import dbus, json, os, sys
read_fd, write_fd = os.pipe()
shot = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
info = shot.CaptureArea(0, 0, int(sys.argv[1]), int(sys.argv[2]), {}, dbus.types.UnixFd(write_fd),
                        dbus_interface="org.kde.KWin.ScreenShot2")
os.close(write_fd)
with os.fdopen(read_fd, "rb") as pipe, open(sys.argv[3], "wb") as out:
    out.write(pipe.read())
print(json.dumps({str(k): int(v) for k, v in info.items() if isinstance(v, (dbus.UInt32, dbus.Int32))}))
"""


def capture_kde(desk, path):
    """KWin writes the picture's raw pixels into a pipe and says their format."""
    raw = path + ".raw"
    out = desk.run([SYSTEM_PYTHON, "-c", KWIN_CAPTURE, str(desk.width), str(desk.height), raw],
                   check=False, timeout=30)
    if out.returncode != 0:
        raise HarnessError(f"KWin took no screenshot: {out.stderr[-800:]}")
    info = json.loads(out.stdout)
    width, height, stride = info["width"], info["height"], info["stride"]
    with open(raw, "rb") as f:
        data = f.read()
    rows = b"".join(data[y * stride:y * stride + 4 * width] for y in range(height))
    # QImage's 32-bit formats hold B, G, R, A in memory.
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-", "-alpha", "off", path],
                   input=rows, check=True)


LXQT_PANEL_CONF = """\
[General]
__userfile__=true

[panel1]
plugins=mainmenu,taskbar{tray}
position=Bottom
desktop=0

[mainmenu]
type=mainmenu

[taskbar]
type=taskbar
buttonWidth=220
groupingEnabled=false

[statusnotifier]
type=statusnotifier
"""


def start_lxqt(desk, tray):
    desk.start_service("openbox", ["openbox"], desk.window_manager_ready)
    desk.write_config("lxqt/panel.conf", LXQT_PANEL_CONF.format(tray=",statusnotifier" if tray else ""))
    desk.start_service("lxqt-panel", ["lxqt-panel"],
                       lambda: desk.mapped_client_of_class("lxqt-panel") and (not tray or desk.sni_host_ready()),
                       "lxqt-panel" + (" with its tray" if tray else ""))


def start_ukui(desk, tray):
    desk.start_service("ukui-settings-daemon", ["ukui-settings-daemon"],
                       lambda: desk.name_owned("org.ukui.SettingsDaemon"))
    if tray:
        desk.start_service("sni-daemon", ["sni-daemon"], lambda: desk.name_owned(SNI_WATCHER))
        desk.start_service("sni-xembed-proxy", ["sni-xembed-proxy"], desk.xembed_tray_ready)
    # ukui-panel reads its layout from ~/.config whatever XDG_CONFIG_HOME says,
    # and copies the default there when it has none.
    with open(UKUI_PANEL_CONF) as f:
        conf = f.read()
    if not tray:
        conf = re.sub(r"(?m)^plugins=.*$", "plugins=startbar,taskbar,calendar,showdesktop", conf, count=1)
    path = os.path.join(desk.env["HOME"], ".config", "ukui", "panel.conf")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(conf)
    desk.start_service("ukwm", ["ukwm", "--replace"], desk.window_manager_ready)
    desk.start_service("ukui-panel", ["ukui-panel"],
                       lambda: desk.mapped_client_of_class("ukui-panel") and (not tray or desk.sni_host_ready()),
                       "ukui-panel" + (" with its tray" if tray else ""))


@dataclass
class Kind:
    name: str
    programs: list                 # what must be installed
    start: object                  # brings the desktop up on a session
    tray: str = None               # "xembed", "sni" or None
    panel_band: tuple = ("bottom", 48)   # where the panel with the tray is
    glx: bool = False
    # Whether the panel has a task list on which a minimised game gets a button.
    task_list: bool = False
    # A Wayland compositor that runs XWayland, and how it takes screenshots.
    wayland: bool = False
    capture: object = None
    current_desktop: str = ""
    # The keys that choose Hide or Show in the tray menu, by its accelerator
    # letter ("i" or "s") where the menu keeps accelerators.
    menu_keys: object = lambda letter: [letter]
    env: dict = field(default_factory=dict)

    def missing(self):
        return [p for p in self.programs if not (shutil.which(p) or os.path.isabs(p) and os.path.exists(p))]

    def skip_unless_installed(self):
        missing = self.missing()
        if missing:
            raise unittest.SkipTest(f"{self.name}: not installed: {', '.join(missing)}")


COMMON = ["Xvfb", "dbus-daemon", "dbus-send", "xprop", "xwininfo", "xdotool", "import"]
WAYLAND_COMMON = COMMON[1:] + ["Xwayland", "gdbus"]
KINDS = {kind.name: kind for kind in [
    Kind("openbox_tint2", COMMON + ["openbox", "tint2"], start_openbox_tint2, tray="xembed",
         panel_band=("bottom", 30), current_desktop="openbox"),
    Kind("xfce", COMMON + ["xfwm4", "xfce4-panel"], start_xfce, tray="sni", panel_band=("bottom", 31), current_desktop="XFCE"),
    Kind("kde", COMMON + ["kwin_x11", "kded5", "plasmashell"], start_kde, tray="sni",
         panel_band=("bottom", 44), glx=True, current_desktop="KDE", env={"KDE_FULL_SESSION": "true"}),
    Kind("gnome_appindicator", COMMON + ["gnome-shell", "gsettings", EXTENSION_DIR],
         lambda desk: start_gnome(desk, [APPINDICATOR]), tray="sni", panel_band=("top", 32), glx=True,
         # GNOME's menus draw no accelerators and ignore the letters: the
         # third item, Hide or Show, is two steps down past the pause item,
         # which is disabled while no game runs.
         current_desktop="GNOME", menu_keys=lambda letter: ["Down", "Down", "Return"]),
    Kind("ukui", COMMON + ["ukwm", "ukui-panel", "ukui-settings-daemon", "sni-daemon", "sni-xembed-proxy"],
         lambda desk: start_ukui(desk, True), tray="sni", panel_band=("bottom", 46), current_desktop="UKUI"),
    Kind("ukui_no_tray", COMMON + ["ukwm", "ukui-panel", "ukui-settings-daemon"],
         lambda desk: start_ukui(desk, False), panel_band=("bottom", 46), task_list=True,
         current_desktop="UKUI"),
    Kind("lxqt_no_tray", COMMON + ["openbox", "lxqt-panel"], lambda desk: start_lxqt(desk, False),
         panel_band=("bottom", 32), task_list=True, current_desktop="LXQt",
         # As startlxqt sets them: the panel finds its plugins there.
         env={"XDG_CONFIG_DIRS": "/etc:/etc/xdg:/usr/share"}),
    Kind("gnome_wayland_appindicator", WAYLAND_COMMON + ["gnome-shell", "gsettings", EXTENSION_DIR],
         lambda desk: start_gnome_wayland(desk, [APPINDICATOR]), tray="sni", panel_band=("top", 32),
         current_desktop="GNOME", wayland=True, capture=capture_gnome),
    Kind("gnome_wayland_no_tray", WAYLAND_COMMON + ["gnome-shell", "gsettings"],
         lambda desk: start_gnome_wayland(desk, []), panel_band=("top", 32), current_desktop="GNOME",
         wayland=True, capture=capture_gnome),
    Kind("kde_wayland", WAYLAND_COMMON + ["kwin_wayland", "kded5", "plasmashell", SYSTEM_PYTHON, PYTHON_DBUS],
         start_kde_wayland,
         tray="sni", panel_band=("bottom", 44), current_desktop="KDE", env={"KDE_FULL_SESSION": "true"},
         wayland=True, capture=capture_kde),
    Kind("gnome_no_tray", COMMON + ["gnome-shell", "gsettings"], lambda desk: start_gnome(desk, []),
         panel_band=("top", 32), glx=True, current_desktop="GNOME"),
]}
