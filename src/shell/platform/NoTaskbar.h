// Keeps every top-level window of the program off the taskbar and the pager.
//
// Qt's X11 backend never asks for that itself, and window managers drop a
// window's _NET_WM_STATE whenever it is withdrawn, so a state set once is
// gone after the next hide. One application-wide watch therefore gives each
// top-level window the two skip atoms at every mapping: in the property just
// before the map, and by the EWMH client message once the window is mapped
// (or restored from a minimise). No window has to remember a call.
#pragma once

class QWidget;

// Installs the watch once for the whole application. Does nothing off X11.
void KeepWindowsOffTaskbar();

// Dialogs shown without a parent window get `owner` as their transient
// parent: mutter keeps a parentless dialog in the overview and the dash
// whatever its state asks for, and every window manager then keeps the
// dialog above the owner.
void SetDialogOwner(QWidget* owner);

// Minimises `window` so that the desktop can give it back: the skip states
// are taken away first, so that a taskbar, dash or window list offers the
// minimised window, and the watch puts them back when it is restored.
// Without a window manager on X11 nothing could restore it: then the window
// stays as it is and the result is false.
bool MinimiseToTaskbar(QWidget* window);
