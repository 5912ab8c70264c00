// The Unix socket of one game per score file: lines arrive whole however the
// client's writes are cut, a socket file left behind is replaced, and nobody
// listening is a failed send.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "LocalSocket.h"
#include "WindowFixture.h"

namespace {

sockaddr_un AddressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::copy(name.begin(), name.end(), address.sun_path);
    return address;
}

// A client that writes `parts` one by one, letting the listener read
// between them.
void SendInParts(const QString& path, const QList<QByteArray>& parts) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = AddressOf(path);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const QByteArray& part : parts) {
        ASSERT_EQ(write(fd, part.constData(), part.size()), part.size());
        QCoreApplication::processEvents();
    }
    close(fd);
}

TEST(LocalSocket, LinesArriveWholeHoweverTheWritesAreCut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("game.sock");
    QList<QByteArray> lines;
    TLocalListener listener([&](const QByteArray& line) { lines << line; });
    ASSERT_TRUE(listener.Listen(path));
    SendInParts(path, {"for", "ward\nsec", "ond\n", "unfinished"});
    EXPECT_TRUE(SendLocalMessage(path, "third\n", 1000));
    EXPECT_TRUE(WaitFor([&] { return lines.size() == 3; }));
    EXPECT_EQ(lines, (QList<QByteArray>{"forward\n", "second\n", "third\n"}));
}

TEST(LocalSocket, AHandlerThatRunsTheEventLoopGetsEachLineOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("game.sock");
    int heard = 0;
    TLocalListener listener([&](const QByteArray&) {
        ++heard;
        // As bringing the windows forward does.
        QCoreApplication::processEvents();
    });
    ASSERT_TRUE(listener.Listen(path));
    EXPECT_TRUE(SendLocalMessage(path, "forward\n", 1000));
    EXPECT_TRUE(WaitFor([&] { return heard > 0; }));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
}

TEST(LocalSocket, ReplacesAStaleSocketFileAndRemovesItsOwnAtTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("game.sock");
    EXPECT_FALSE(SendLocalMessage(path, "forward\n", 1000));
    // A game that was killed leaves its socket file, with nobody listening.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = AddressOf(path);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
    EXPECT_FALSE(SendLocalMessage(path, "forward\n", 1000));
    {
        int heard = 0;
        TLocalListener next([&](const QByteArray&) { ++heard; });
        ASSERT_TRUE(next.Listen(path));
        EXPECT_TRUE(SendLocalMessage(path, "forward\n", 1000));
        EXPECT_TRUE(WaitFor([&] { return heard == 1; }));
    }
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
