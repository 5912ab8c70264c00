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

// Whether something could give a minimised window back: false on X11
// without a window manager.
bool CanMinimiseToTaskbar();

// Minimises `window` so that the desktop can give it back: the window is
// withdrawn and mapped again minimised without the skip states, so that a
// taskbar, dash or window list offers it as a new window, and the watch puts
// them back when it is restored. The window gets a show event while it is
// minimised.
void MinimiseToTaskbar(QWidget* window);
