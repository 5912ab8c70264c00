// What the benchmarks' children run in, as on a desktop: an X server, a
// session bus and a runtime directory of their own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts `argv` ("{fd}" in an argument names the pipe's end) and reads the
// one line it writes there; returns its pid, or -1 when it wrote nothing.
pid_t StartAndReadLine(const std::vector<std::string>& argv, std::string& line);

// An Xvfb on a free display, set as $DISPLAY with the xcb platform.
pid_t StartXvfb();

// A session bus, set as $DBUS_SESSION_BUS_ADDRESS.
pid_t StartSessionBus();

// A runtime directory, set as $XDG_RUNTIME_DIR; its path.
std::string MakeRuntimeDir();

// Ends a process started here and waits for it.
void Stop(pid_t pid);
