// The Unix socket of one game per score file: a line arrives whole however
// the client's writes are cut, a client that is silent, chatty or one of too
// many cannot hold the game, a socket file left behind is replaced, and
// nobody listening is a failed send.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <ctime>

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

int Connect(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = AddressOf(path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the game has closed the connection fd (its end reads as ended).
bool ClosedByTheGame(int fd) {
    pollfd watched{fd, POLLIN, 0};
    char byte;
    return poll(&watched, 1, 0) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

TEST(LocalSocket, OneShortLineIsAMessageAndAnythingElseIsDropped) {
    struct Case {
        const char* what;
        QList<QByteArray> parts;  // written one by one, the listener reading between them
        QList<QByteArray> heard;
    };
    const QByteArray longLine = QByteArray(TLocalListener::kMaxLineBytes, 'x') + "\n";
    const Case cases[] = {
        {"a line cut into pieces", {"for", "wa", "rd\n"}, {"forward\n"}},
        {"two lines", {"forward\nforward\n"}, {}},
        {"a long line", {longLine}, {}},
        {"no line end", {"forward"}, {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("game.sock");
    QList<QByteArray> heard;
    TLocalListener listener([&](const QByteArray& line) { heard << line; });
    ASSERT_TRUE(listener.Listen(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        for (const QByteArray& part : c.parts) {
            (void)!send(fd, part.constData(), part.size(), MSG_NOSIGNAL);
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        }
        shutdown(fd, SHUT_WR);
        EXPECT_TRUE(WaitFor([&] { return ClosedByTheGame(fd); }));
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(heard, c.heard);
        close(fd);
    }
}

// Idle clients, more of them than the game serves at once, as another
// local user could open: each is dropped after a second, the game does not
// spin, and a real second start still gets through.
TEST(LocalSocket, SilentClientsAreDroppedAndCannotShutOutASecondStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("game.sock");
    int heard = 0;
    TLocalListener listener([&](const QByteArray&) { ++heard; });
    ASSERT_TRUE(listener.Listen(path));
    QList<int> idle;
    for (int i = 0; i < TLocalListener::kMaxClients + 2; ++i) {
        idle << Connect(path);
        for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
    }
    ASSERT_FALSE(idle.contains(-1));
    const clock_t cpuBefore = clock();
    QElapsedTimer wall;
    wall.start();
    EXPECT_TRUE(WaitFor([&] { return ClosedByTheGame(idle.first()); }, 3000)) << "a silent client is dropped";
    EXPECT_GE(wall.elapsed(), TLocalListener::kClientTimeoutMs - 100);
    // The rest were waiting to be accepted, and get their second each.
    EXPECT_TRUE(WaitFor([&] { return ClosedByTheGame(idle.last()); }, 5000));
    EXPECT_LT(double(clock() - cpuBefore) / CLOCKS_PER_SEC, 0.5 * wall.elapsed() / 1000.0) << "no busy loop";
    for (int fd : idle) close(fd);
    EXPECT_TRUE(SendLocalMessage(path, "forward\n", 1000));
    EXPECT_TRUE(WaitFor([&] { return heard == 1; }));
}

// With every descriptor in use, a waiting connection cannot be accepted:
// the game rests a moment instead of trying again at once, and serves the
// client once a descriptor is free.
TEST(LocalSocket, WithNoDescriptorLeftTheGameRestsInsteadOfSpinning) {
    QTemporaryDir dir;
    const QString path = dir.filePath("game.sock");
    int heard = 0;
    TLocalListener listener([&](const QByteArray&) { ++heard; });
    ASSERT_TRUE(listener.Listen(path));
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit none = old;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    sockaddr_un address = AddressOf(path);
    const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const clock_t cpuBefore = clock();
    QTest::qWait(500);
    const double cpu = double(clock() - cpuBefore) / CLOCKS_PER_SEC;
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(connected);
    EXPECT_LT(cpu, 0.25) << "accept was tried again and again";
    ASSERT_EQ(send(client, "forward\n", 8, MSG_NOSIGNAL), 8);
    EXPECT_TRUE(WaitFor([&] { return heard == 1; }, 3000));
    close(client);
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
