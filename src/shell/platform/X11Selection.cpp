/*
 * Builds per-screen manager selection names from $DISPLAY and asks the X server whether such a
 * selection has an owner.
 */
#include "X11Selection.h"

#include <QByteArray>

#include <cstdlib>

#include "X11Connection.h"

namespace {

// The screen of $DISPLAY (":1.0" is screen 0 of display 1).
int ScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The dot is searched for after the last colon, so "host:10.2" gives screen 2 and "host:10"
    // gives screen 0.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

}  // namespace

QByteArray ManagerSelectionName(const char* prefix) { return QByteArray(prefix) + QByteArray::number(ScreenNumber()); }

bool SelectionOwned(xcb_connection_t* connection, xcb_atom_t selection) {
    // An atom the server did not answer is treated as unowned, and no request is sent.
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}

bool X11SelectionOwned(const char* prefix) {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection) return false;
    return SelectionOwned(connection, InternAtoms(connection, {ManagerSelectionName(prefix).constData()}).front());
}
