// Whether a manager selection of the X screen is owned: a window manager
// owns WM_S<n>, an XEmbed tray _NET_SYSTEM_TRAY_S<n>.
#pragma once

// `prefix` without the screen number, e.g. "WM_S". False off X11.
bool X11SelectionOwned(const char* prefix);
