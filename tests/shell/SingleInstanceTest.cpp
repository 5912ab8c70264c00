// One game per score file, without a session bus: the lock and the socket in
// the runtime directory. (The session-bus way is exercised by the
// end-to-end test that starts the program twice.)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
        return std::make_unique<TSingleInstance>(ScoreFile(dir), /*useSessionBus=*/false);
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

}  // namespace
