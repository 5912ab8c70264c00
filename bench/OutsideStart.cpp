#include "OutsideStart.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A program that has not mapped its windows by then has failed.
constexpr int kTimeoutMs = 20'000;


// Maps of the root's children are reported to a client that selects
// substructure notification on the root.
xcb_connection_t* WatchRootChildren() {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return x;
    // The started program must not hold (and use) this connection's socket.
    fcntl(xcb_get_file_descriptor(x), F_SETFD, FD_CLOEXEC);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t done = xcb_change_window_attributes_checked(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_request_check(x, done));
    return x;
}

// Waits for `count` map notifications; false after the time-out.
bool WaitForMaps(xcb_connection_t* x, int count) {
    const int64_t deadline = NowNs() + int64_t(kTimeoutMs) * 1'000'000;
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    while (count > 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) --count;
            free(event);
        }
        const int64_t left = (deadline - NowNs()) / 1'000'000;
        if (count == 0) break;
        if (left <= 0 || xcb_connection_has_error(x)) return false;
        poll(&watched, 1, static_cast<int>(left));
    }
    return true;
}

// The process's peak resident size until now (VmHWM, as ru_maxrss gives it
// once the process has ended).
double PeakKiBSoFar(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* status = std::fopen(path, "r");
    if (!status) return 0;
    double kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

}  // namespace

TOutsideStart StartUntilMapped(const char* program, int windows, const char* directory) {
    xcb_connection_t* x = WatchRootChildren();
    TOutsideStart result;
    const int64_t start = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory) != 0) _exit(126);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0 && WaitForMaps(x, windows)) {
        result.mappedMs = (NowNs() - start) / 1e6;
        result.peakKiB = PeakKiBSoFar(pid);
    }
    xcb_disconnect(x);
    if (pid < 0) return result;
    if (result.mappedMs > 0) usleep(kSettleMs * 1000);
    kill(pid, SIGKILL);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    result.settledPeakKiB = static_cast<double>(usage.ru_maxrss);
    return result;
}

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
