#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "HitSound.h"

namespace {

// How long a hit that opened a second connection would take to show it.
constexpr int kSecondConnectionWaitMs = 200;

// A sound server that takes the connection and never answers: every call of
// the sound library waits for it.
class SilentServer {
public:
    SilentServer() {
        const std::string path = dir_.filePath("native").toStdString();
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(fd_, 4) == 0;
        address_ = "unix:" + path;
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    bool Ok() const { return ok_; }
    // Takes the sound library's connection and tells whether its end is
    // still open, waiting for an answer, rather than given up; and whether
    // another connection came meanwhile.
    struct Clients {
        bool FirstWaits = false;
        bool Another = false;
    };
    Clients TakeClients() const {
        Clients seen;
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return seen;
        char bytes[4096];
        ssize_t got;
        while ((got = recv(client, bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
        }
        seen.FirstWaits = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // Asked while the first still waits: nothing else can have ended it.
        // A second connection gets a moment to arrive.
        pollfd listening{fd_, POLLIN, 0};
        seen.Another = poll(&listening, 1, kSecondConnectionWaitMs) > 0;
        close(client);
        return seen;
    }
    const std::string& Address() const { return address_; }

private:
    QTemporaryDir dir_;
    int fd_ = -1;
    bool ok_ = false;
    std::string address_;
};

}  // namespace

TEST(HitSound, HitsReturnAtOnceWhileTheSoundServerHangs) {
    SilentServer server;
    ASSERT_TRUE(server.Ok());
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    {
        THitSound sound("Burrowbop");
        sound.Prepare();
        // Each of these would wait for the server forever if the game's
        // thread talked to it; the test then never ends.
        for (int hit = 0; hit < 3; ++hit) sound.Play();
        EXPECT_TRUE(sound.Prepared());
        const SilentServer::Clients clients = server.TakeClients();
        // The first hit opens the stream. Had the hits waited for the
        // server, the library would have given up on it (after half a
        // minute) and closed its end by now.
        EXPECT_TRUE(clients.FirstWaits);
        // The hits behind it wait for the sound's one thread, never
        // connecting on their own.
        EXPECT_FALSE(clients.Another);
    }  // ending does not wait for the server either
    unsetenv("PULSE_SERVER");
}
