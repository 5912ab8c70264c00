// Whether the X server that the game's windows need can be reached. The two
// windows move together, which only X11 allows (also through XWayland);
// without a server Qt would abort with a long text about platform plugins.
#pragma once

#include <string>

// Empty when $DISPLAY names a server that takes a connection; otherwise
// what is wrong, for a one-line message.
std::string X11DisplayProblem();
