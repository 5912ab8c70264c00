// One game per score file: the lock and the socket in the runtime directory.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SingleInstance.h"
#include "WindowFixture.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid() && games.isValid());
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        ASSERT_TRUE(QDir(games.path()).mkpath("a") && QDir(games.path()).mkpath("b"));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previousRuntime); }

    QString ScoreFile(const char* dir) const { return games.filePath(QString(dir) + "/rat.ini"); }
    std::unique_ptr<TSingleInstance> Start(const char* dir) {
        return std::make_unique<TSingleInstance>(ScoreFile(dir));
    }

    QTemporaryDir runtime;
    QTemporaryDir games;
    QByteArray previousRuntime;
};

TEST_F(SingleInstanceTest, KeyIsTheSameForEveryPathToOneFileAndDiffersBetweenDirectories) {
    ASSERT_TRUE(QFile::link(games.filePath("a"), games.filePath("link-to-a")));
    const QString key = ScoreFileKey(ScoreFile("a"));
    EXPECT_EQ(ScoreFileKey(games.filePath("a/../a/./rat.ini")), key);
    EXPECT_EQ(ScoreFileKey(games.filePath("link-to-a/rat.ini")), key);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(games.filePath("a")));
    EXPECT_EQ(ScoreFileKey("./rat.ini"), key);
    QDir::setCurrent(previous);
    EXPECT_NE(ScoreFileKey(ScoreFile("b")), key);
    // Once the file exists the key stays what it was before.
    QFile file(ScoreFile("a"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ScoreFileKey(ScoreFile("a")), key);
}

TEST_F(SingleInstanceTest, SecondStartOnTheSameFileBringsTheFirstForward) {
    auto first = Start("a");
    QSignalSpy forward(first.get(), &TSingleInstance::BringForwardRequested);
    ASSERT_EQ(first->Claim(), TClaim::Run);
    EXPECT_EQ(Start("a")->Claim(), TClaim::Forwarded);
    EXPECT_TRUE(WaitFor([&] { return forward.size() == 1; }));
    // Another directory is a game of its own and asks nobody.
    auto other = Start("b");
    EXPECT_EQ(other->Claim(), TClaim::Run);
    QCoreApplication::processEvents();
    EXPECT_EQ(forward.size(), 1);
}

TEST_F(SingleInstanceTest, FileIsFreeAgainWhenTheGameEndsAndItsFilesAreGone) {
    auto first = Start("a");
    ASSERT_EQ(first->Claim(), TClaim::Run);
    const QString lock = SingleInstanceFile(ScoreFile("a"), ".lock");
    const QString socket = SingleInstanceFile(ScoreFile("a"), ".sock");
    EXPECT_TRUE(QFile::exists(lock) && QFile::exists(socket));
    first.reset();
    EXPECT_FALSE(QFile::exists(lock) || QFile::exists(socket)) << "nothing left behind";
    auto next = Start("a");
    EXPECT_EQ(next->Claim(), TClaim::Run);
    EXPECT_EQ(Start("a")->Claim(), TClaim::Forwarded);
}

TEST_F(SingleInstanceTest, GameThatWasKilledLeavesTheFileFree) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while it plays: no destructor runs, the socket file stays.
        TSingleInstance killed(ScoreFile("a"));
        if (killed.Claim() == TClaim::Run) raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto next = Start("a");
    EXPECT_EQ(next->Claim(), TClaim::Run);
    EXPECT_EQ(Start("a")->Claim(), TClaim::Forwarded);
}

TEST_F(SingleInstanceTest, HolderThatDoesNotAnswerIsReportedAndNotBroken) {
    const int held = open(QFile::encodeName(SingleInstanceFile(ScoreFile("a"), ".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Start("a")->Claim(), TClaim::HeldElsewhere);
    close(held);
    EXPECT_EQ(Start("a")->Claim(), TClaim::Run);
}

// Directory names that are not UTF-8 are games of their own: the key is
// made of the path's bytes.
TEST_F(SingleInstanceTest, DirectoriesWhoseNamesAreNotUtf8HaveKeysOfTheirOwn) {
    const QByteArray base = QFile::encodeName(games.path());
    const QString previous = QDir::currentPath();
    QStringList keys;
    for (const char* name : {"/a\xff", "/a\xfe"}) {
        const QByteArray dir = base + name;
        ASSERT_EQ(mkdir(dir.constData(), 0700), 0);
        ASSERT_EQ(chdir(dir.constData()), 0);
        keys << ScoreFileKey(QStringLiteral("./rat.ini"));
    }
    QDir::setCurrent(previous);
    EXPECT_NE(keys[0], keys[1]);
}

// Without a usable XDG_RUNTIME_DIR (unset, or a directory that is not the
// player's alone): a private directory of the game's own in the player's
// cache, never a shared place another user made first, never the current
// directory.
TEST_F(SingleInstanceTest, WithoutAPrivateRuntimeDirectoryTheGameMakesItsOwn) {
    QTemporaryDir cache;
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    const QString own = cache.path() + "/burrowbop/runtime/";
    QDir planted(runtime.filePath("planted"));
    ASSERT_TRUE(planted.mkpath("."));
    chmod(QFile::encodeName(planted.path()).constData(), 0777);
    for (const QByteArray& given : {QByteArray(), QFile::encodeName(planted.path())}) {
        SCOPED_TRACE(given.constData());
        if (given.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", given);
        const QString lock = SingleInstanceFile(ScoreFile("a"), ".lock");
        EXPECT_TRUE(lock.startsWith(own)) << lock.toStdString();
        struct stat st;
        ASSERT_EQ(lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        auto first = Start("a");
        ASSERT_EQ(first->Claim(), TClaim::Run);
        EXPECT_EQ(Start("a")->Claim(), TClaim::Forwarded);
        EXPECT_TRUE(planted.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty());
    }
    qputenv("XDG_CACHE_HOME", previousCache);
}

// A lock file that another user put where the game's would be is not taken
// for a running game: the game plays and leaves that file alone.
TEST_F(SingleInstanceTest, ALockFileOfAnotherUserIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    const QByteArray lock = QFile::encodeName(SingleInstanceFile(ScoreFile("a"), ".lock"));
    const int theirs = open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(theirs, 0);
    ASSERT_EQ(fchown(theirs, 4242, 4242), 0);
    ASSERT_EQ(flock(theirs, LOCK_EX | LOCK_NB), 0);
    auto game = Start("a");
    EXPECT_EQ(game->Claim(), TClaim::Run);
    game.reset();
    struct stat st;
    ASSERT_EQ(lstat(lock.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    close(theirs);
}

}  // namespace
