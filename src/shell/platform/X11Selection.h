// Whether a manager selection of the X screen is owned: a window manager
// owns WM_S<n>, an XEmbed tray _NET_SYSTEM_TRAY_S<n>.
#pragma once

#include <xcb/xcb.h>

#include <QByteArray>

// The selection's name on the screen of $DISPLAY: `prefix` and the number.
QByteArray ManagerSelectionName(const char* prefix);

// Whether `selection` has an owner now (one round trip).
bool SelectionOwned(xcb_connection_t* connection, xcb_atom_t selection);

// `prefix` without the screen number, e.g. "WM_S". False off X11.
bool X11SelectionOwned(const char* prefix);
