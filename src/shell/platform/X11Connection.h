// Qt's own connection to the X server, for the few requests Qt does not make
// itself (the window shape, the taskbar state, manager selections).
#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <vector>

// Null off X11 or before the application exists.
xcb_connection_t* QtX11Connection();

// The atoms of `names`, asked for together so that they cost one round trip;
// XCB_ATOM_NONE for a name the server did not answer.
std::vector<xcb_atom_t> InternAtoms(xcb_connection_t* connection, std::initializer_list<const char*> names);
