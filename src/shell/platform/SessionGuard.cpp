#include "SessionGuard.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor; the event loop reads it.
// The handler's end never blocks: when it is full, a wake-up is already
// waiting, and one is enough. After the guard is gone it writes nowhere, so
// that a descriptor number used again is never written to.
int signalPipe[2] = {-1, -1};
std::atomic<int> signalWriteEnd{-1};
std::function<void()> exitSave;
// Descriptors held back for the last save: with every other one in use, it
// still opens the score file's directory, the file and its temporary copy
// (or the fallback file).
constexpr int kReservedDescriptors = 3;
int reserve[kReservedDescriptors] = {-1, -1, -1};

void OnUnixSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    const int fd = signalWriteEnd.load(std::memory_order_relaxed);
    if (fd >= 0) [[maybe_unused]] ssize_t written = ::write(fd, &byte, 1);
    errno = savedErrno;
}

void HoldReserve() {
    for (int& fd : reserve)
        if (fd < 0) fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void ReleaseReserve() {
    for (int& fd : reserve) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void SaveAtExit() {
    ReleaseReserve();
    if (exitSave) exitSave();
}

}  // namespace

TSessionGuard::TSessionGuard(std::function<void()> closeProgram, std::function<void()> saveNow,
                             QObject* parent)
    : QObject(parent), closeProgram_(std::move(closeProgram)) {
    HoldReserve();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        signalWriteEnd = signalPipe[0];
        notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TSessionGuard::OnSignal);
        struct sigaction action {};
        action.sa_handler = OnUnixSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    }
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [saveNow](QSessionManager&) {
                ReleaseReserve();
                saveNow();
                HoldReserve();
            }, Qt::DirectConnection);
    static bool registered = false;
    exitSave = saveNow;
    if (!registered) registered = std::atexit(SaveAtExit) == 0;
}

TSessionGuard::~TSessionGuard() {
    exitSave = nullptr;
    // Signals from now on find the program ending already: the handler stays
    // and writes nowhere.
    signalWriteEnd = -1;
    delete notifier_;
    for (int& fd : signalPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ReleaseReserve();
}

void TSessionGuard::OnSignal() {
    // Every wake-up that has come, read at once: any number of signals ends
    // the program once.
    char bytes[256];
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    if (ending_) return;
    ending_ = true;
    ReleaseReserve();
    closeProgram_();
}
