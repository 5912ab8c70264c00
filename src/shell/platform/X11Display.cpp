#include "X11Display.h"

#include <xcb/xcb.h>

#include <cstdlib>

std::string X11DisplayProblem() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "DISPLAY is not set";
    // A connection and its set-up answer, dropped at once: Qt opens its own.
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reachable) return {};
    return std::string("cannot open display \"") + display + "\"";
}
