#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "HitSound.h"

namespace {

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
    // still open, waiting for an answer, rather than given up.
    bool ClientStillWaits() const {
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return false;
        char bytes[4096];
        ssize_t got;
        while ((got = recv(client, bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
        }
        const bool waiting = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        close(client);
        return waiting;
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
        THitSound sound;
        sound.Prepare();
        // Each of these would wait for the server forever if the game's
        // thread talked to it; the test then never ends.
        for (int hit = 0; hit < 3; ++hit) sound.Play();
        EXPECT_EQ(sound.Starts(), 3);
        EXPECT_TRUE(sound.Prepared());
        // Had the hits waited for the server, the library would have given
        // up on it (after half a minute) and closed its end by now.
        EXPECT_TRUE(server.ClientStillWaits());
    }  // ending does not wait for the server either
    unsetenv("PULSE_SERVER");
}
