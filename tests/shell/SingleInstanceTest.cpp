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

TEST_F(SingleInstanceTest, FileIsFreeAgainWhenTheGameEnds) {
    auto first = Start("a");
    ASSERT_EQ(first->Claim(), TClaim::Run);
    first.reset();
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

}  // namespace
