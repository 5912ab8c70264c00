#include "BenchSession.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

// Starts `argv` ("{fd}" in an argument names the pipe's end) and reads the
// one line it writes there; returns its pid, or -1 when it wrote nothing.
pid_t StartAndReadLine(const std::vector<std::string>& argv, std::string& line) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::vector<std::string> args = argv;
        for (std::string& arg : args)
            if (const size_t at = arg.find("{fd}"); at != std::string::npos)
                arg.replace(at, 4, std::to_string(fds[1]));
        std::vector<char*> raw;
        for (std::string& arg : args) raw.push_back(arg.data());
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    return line.empty() ? -1 : pid;
}

// An X server of our own for the children, on a free display. Without
// -noreset it resets when its last client leaves, dropping a connection made
// meanwhile.
pid_t StartXvfb() {
    std::string display;
    const pid_t pid = StartAndReadLine(
        {"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, display);
    if (pid < 0) return -1;
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return pid;
}

// A session bus of our own, as every desktop has: without one, Qt's first
// D-Bus use (the tray icon) launches a bus itself and the start measures that.
pid_t StartSessionBus() {
    std::string address;
    const pid_t pid = StartAndReadLine({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, address);
    if (pid >= 0) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return pid;
}

// A runtime directory of our own, as every desktop session has: the game
// keeps its lock and socket there.
std::string MakeRuntimeDir() {
    char path[] = "/tmp/shell_bench-runtime-XXXXXX";
    if (!mkdtemp(path)) return {};
    setenv("XDG_RUNTIME_DIR", path, 1);
    return path;
}

void Stop(pid_t pid) {
    if (pid < 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

