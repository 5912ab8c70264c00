/*
 * Tests ScoreFile, a sectioned key/value file that is read on the first access and written only by
 * Flush, inside a scratch directory whose Entries, WriteFile and ReadFile helpers come from
 * test::ScratchDir. The tests follow one path: a lazy load, writes buffered in memory, then a
 * flush that rereads the file as it is now, applies only the keys written since the last flush,
 * and replaces the file through a temporary file beside the real target. Failure cases check the
 * "Unable to write to <path>: <reason>" message, that the old file stays whole, and that no
 * temporary file is left. Child processes hold locks, kill saves midway and make a read-only
 * mount.
 */
#include "ScoreFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>

#include "HighScores.h"
#include "ScratchDir.h"

namespace burrowbop {
namespace {

namespace fs = std::filesystem;
using ScoreFileTest = test::ScratchDir;

// Only the permission bits: masking with 07777 drops the file type. If stat fails, st stays zeroed
// and the result is 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Turns a flush's ScoreError into its message and a success into "no error", so one comparison
// checks either outcome.
std::string SaveError(ScoreFile& file) {
    try {
        file.Flush();
    } catch (const ScoreError& error) {
        return error.what();
    }
    return "no error";
}

// Construction must not read anything. The first ReadString loads the file, and a change made on
// disk after that is not seen, which shows the content is read once and kept.
TEST_F(ScoreFileTest, ConstructingTouchesNoDiskAndTheFirstAccessLoads) {
    ScoreFile file;
    EXPECT_TRUE(Entries().empty());
    WriteFile("rat.ini", "[0]\r\nName=Late\r\n");
    EXPECT_EQ(file.ReadString("0", "Name", "-"), "Late");
    WriteFile("rat.ini", "[0]\r\nName=Changed\r\n");
    EXPECT_EQ(file.ReadString("0", "Name", "-"), "Late") << "the file is read once";
}

TEST_F(ScoreFileTest, MissingFileGivesDefaultsAndOnlyAWriteCreatesIt) {
    ScoreFile file;
    EXPECT_EQ(file.ReadString("0", "Name", "--------"), "--------");
    file.Flush();
    EXPECT_TRUE(Entries().empty());
    file.WriteString("0", "Name", "Bob");
    EXPECT_TRUE(Entries().empty()) << "writes wait for the flush";
    file.Flush();
    EXPECT_EQ(ReadFile("rat.ini"), "[0]\r\nName=Bob\r\n");
    // Setting umask to 0 and back reads the current mask without changing it. A new file gets 0666
    // less the mask: a mask of 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf("rat.ini"), 0666 & ~mask);
}

// A 3000-byte value comes back as its first 2047 bytes. The file here uses bare "\n" line ends,
// which load as well as "\r\n".
TEST_F(ScoreFileTest, ValuesArriveCutTo2047Bytes) {
    WriteFile("rat.ini", "[0]\nName=" + std::string(3000, 'n') + "\n");
    ScoreFile file;
    EXPECT_EQ(file.ReadString("0", "Name", ""), std::string(2047, 'n'));
}

TEST_F(ScoreFileTest, SaveReplacesTheTargetOfALinkAndKeepsPermissions) {
    fs::create_directory("data");
    WriteFile("data/real.ini", "; mine\n[0]\nName=Old\n");
    chmod("data/real.ini", 0640);
    fs::create_symlink("data/real.ini", "rat.ini");
    // The leftover is named from the target, not the link, and sits beside the target, so the
    // flush's cleanup finds it there.
    WriteFile("data/.real.ini.burrowbop-Dead01.tmp", "a killed save's copy");
    ScoreFile file;
    file.WriteString("0", "Name", "New");
    file.Flush();
    EXPECT_TRUE(fs::is_symlink("rat.ini"));
    EXPECT_EQ(ReadFile("data/real.ini"), "; mine\n[0]\nName=New\n");
    EXPECT_EQ(ModeOf("data/real.ini"), 0640u);
    EXPECT_EQ(Entries("data"), std::vector<std::string>{"real.ini"}) << "no temporary file is left beside the target";
}

// The file changes on disk between the load and the flush. The flush applies only Name to the new
// content, keeping the other writer's comment, keys and section. The second half shows that
// Name=Ours is not applied again.
TEST_F(ScoreFileTest, AFlushChangesOnlyTheKeysWrittenSinceInTheFileAsItIsNow) {
    WriteFile("rat.ini", "[0]\r\nName=Mine\r\nDate=1\r\n");
    ScoreFile file;
    EXPECT_EQ(file.ReadString("0", "Name", "-"), "Mine");
    WriteFile("rat.ini", "; theirs\r\n[0]\r\nName=Theirs\r\nDate=2\r\nColour=red\r\n[Other]\r\nx=1\r\n");
    file.WriteString("0", "Name", "Ours");
    EXPECT_EQ(file.ReadString("0", "Name", "-"), "Ours") << "a read sees the write before the flush";
    file.Flush();
    EXPECT_EQ(ReadFile("rat.ini"), "; theirs\r\n[0]\r\nName=Ours\r\nDate=2\r\nColour=red\r\n[Other]\r\nx=1\r\n");
    EXPECT_EQ(file.ReadString("0", "Date", "-"), "2") << "after a flush the copy in memory is the file";

    WriteFile("rat.ini", "[0]\r\nName=Again\r\n");
    file.WriteString("1", "Name", "Two");
    file.Flush();
    EXPECT_EQ(ReadFile("rat.ini"), "[0]\r\nName=Again\r\n[1]\r\nName=Two\r\n") << "a flush does not repeat old writes";
}

TEST_F(ScoreFileTest, ASecondFlushWritesOnlyNewChanges) {
    ScoreFile file;
    file.WriteString("0", "Name", "A");
    file.Flush();
    file.WriteString("0", "Date", "D");
    file.Flush();
    EXPECT_EQ(ReadFile("rat.ini"), "[0]\r\nName=A\r\nDate=D\r\n");
    EXPECT_EQ(file.ReadString("0", "Date", "-"), "D");
}

// Places where the file cannot be replaced. Each setup leaves at path what
// the case later expects to find unchanged.
struct FailCase {
    // what labels the trace, setup builds the obstacle, path is given to ScoreFile, and reason is
    // the text expected after the path in the message.
    const char* what;
    std::function<void()> setup;
    std::string path;
    std::string reason;
};

// The content each file-making setup writes, compared again after the failed save.
const std::string kKeptContent = "[0]\r\nName=Kept\r\n";

class FailedSaveTest : public test::ScratchDir {
protected:
    void Check(const FailCase& c) {
        SCOPED_TRACE(c.what);
        // All cases run inside one test, so each one starts with a fresh scratch directory.
        TearDown();
        SetUp();
        c.setup();
        std::error_code ignored;
        // Taken before ScoreFile touches the path. Only a regular file that access() lets the test
        // read must load as "Kept"; anything else gives the default.
        bool isFile = fs::is_regular_file(c.path, ignored);
        ScoreFile file(c.path);
        bool readable = isFile && access(c.path.c_str(), R_OK) == 0;
        EXPECT_EQ(file.ReadString("0", "Name", "dflt"), readable ? "Kept" : "dflt");
        file.WriteString("0", "Name", "New");
        EXPECT_EQ(SaveError(file), "Unable to write to " + c.path + ": " + c.reason);
        // Undoes read-only setups so the content and the directory listing can be read. The single
        // entry left is the case's own obstacle, e.g. "plain" or the rat.ini directory.
        chmod(".", 0700);
        if (isFile) {
            chmod(c.path.c_str(), 0600);
            EXPECT_EQ(ReadFile(c.path), kKeptContent);
        }
        EXPECT_EQ(Entries().size(), 1u) << "no temporary file is left";
    }
};

// A fifo is refused with the code's own reason, "Not a regular file", rather than an errno text. A
// link to itself fails with ELOOP.
TEST_F(FailedSaveTest, ReportsWhyAndLeavesTheFileAsItWas) {
    const FailCase cases[] = {
        // A file marked read-only stays so, for root as well.
        {"read-only file", [] { WriteFile("rat.ini", kKeptContent); chmod("rat.ini", 0444); }, "./rat.ini", "Permission denied"},
        {"directory in its place", [] { fs::create_directories("rat.ini/inside"); }, "./rat.ini", "Is a directory"},
        {"fifo in its place", [] { mkfifo("rat.ini", 0644); }, "./rat.ini", "Not a regular file"},
        {"parent is a regular file", [] { WriteFile("plain", "x"); }, "plain/rat.ini", "Not a directory"},
        {"link to itself", [] { fs::create_symlink("rat.ini", "rat.ini"); }, "./rat.ini",
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) Check(c);
}

TEST_F(FailedSaveTest, ReportsPermissionsThatRootWouldIgnore) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads and writes these anyway";
    const FailCase cases[] = {
        {"read-only directory", [] { WriteFile("rat.ini", kKeptContent); chmod(".", 0555); }, "./rat.ini", "Permission denied"},
        {"unreadable file", [] { WriteFile("rat.ini", kKeptContent); chmod("rat.ini", 0200); }, "./rat.ini", "Permission denied"},
    };
    for (const auto& c : cases) Check(c);
}

// Because the load found a directory, the save refuses to replace what appears at the path later,
// and it reports the reason from that load. Once nothing is there, nothing can be lost, so the
// flush creates the file from the buffered defaults.
TEST_F(ScoreFileTest, AFileThatCouldNotBeReadAtTheLoadIsNotReplacedLater) {
    fs::create_directory("rat.ini");
    ScoreFile file;
    EXPECT_EQ(file.ReadString("0", "Name", "dflt"), "dflt");
    file.WriteString("0", "Name", "Default");  // a table made from defaults
    fs::remove("rat.ini");
    WriteFile("rat.ini", kKeptContent);
    EXPECT_EQ(SaveError(file), "Unable to write to ./rat.ini: Is a directory");
    EXPECT_EQ(ReadFile("rat.ini"), kKeptContent);
    fs::remove("rat.ini");
    file.Flush();  // nothing there to lose
    EXPECT_EQ(ReadFile("rat.ini"), "[0]\r\nName=Default\r\n");
}

TEST_F(ScoreFileTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
    const std::string content = "; keep me\r\n[0]\r\nName=Kept\r\n";
    WriteFile("rat.ini", content);
    ScoreFile file;
    // Ten sections take far more than the 16-byte limit set below.
    for (int i = 0; i < 10; ++i) file.WriteString(std::to_string(i), "Name", "a long enough name");
    // A file size limit makes the write of the temporary file fail midway,
    // for root as well.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 16;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process. The limit and the handler are restored before any check runs.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error = SaveError(file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, "Unable to write to ./rat.ini: File too large");
    EXPECT_EQ(ReadFile("rat.ini"), content);
    EXPECT_EQ(Entries(), std::vector<std::string>{"rat.ini"});
    // A failed flush keeps its pending writes, so this flush writes all ten, which a fresh
    // ScoreFile then reads back.
    file.Flush();  // the edits are still there for another try
    EXPECT_EQ(ScoreFile().ReadString("9", "Name", ""), "a long enough name");
}

// A child process that creates path and holds an flock on it, as a save in
// another running copy of the game holds its temporary file.
class LockingWriter {
public:
    // The ready pipe tells the parent whether the child created the file (O_EXCL, so an existing
    // file fails), wrote "half" and took the lock. The child then blocks reading release until the
    // parent closes its end or dies, which gives EOF. Locked() is false if any step failed.
    explicit LockingWriter(const std::string& path) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            char byte = fd >= 0 && write(fd, "half", 4) == 4 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &byte, 1);
            (void)!read(release[0], &byte, 1);  // until the parent lets go or dies
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char byte = 'n';
        locked_ = read(ready[0], &byte, 1) == 1 && byte == 'y';
        close(ready[0]);
        release_ = release[1];
    }
    ~LockingWriter() { Kill(); }
    bool Locked() const { return locked_; }
    // The child holds the only descriptor, so killing it drops the flock and leaves the file
    // unlocked on disk, like a leftover of a killed save.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(release_);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// Only files matching .rat.ini.burrowbop-<six letters or digits>.tmp that no process has locked
// are removed. Here that is the killed writer's file and the never-locked a1B2c3. A locked file, a
// directory, a symlink and every near-miss name stay.
TEST_F(ScoreFileTest, ASaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
    WriteFile("rat.ini", "[0]\r\nName=Old\r\n");
    LockingWriter dead(".rat.ini.burrowbop-Dead01.tmp");
    ASSERT_TRUE(dead.Locked());
    dead.Kill();
    LockingWriter live(".rat.ini.burrowbop-Live01.tmp");
    ASSERT_TRUE(live.Locked());
    WriteFile(".rat.ini.burrowbop-a1B2c3.tmp", "");  // killed between creating and locking it
    // The player's own files, some of the pattern of earlier versions, and
    // names that only look like the game's.
    const std::vector<std::string> notOurs = {
        ".other.ini.burrowbop-abc123.tmp", ".rat.ini.burrowbop-ab-123.tmp", ".rat.ini.burrowbop-abc12.tmp",
        ".rat.ini.burrowbop-abc123.tmpx", ".rat.ini.burrowbop-abc123", ".rat.ini.backup", ".rat.ini.old001",
        ".rat.ini.202612", ".rat.ini.bak", "rat.ini.burrowbop-abc123.tmp"};
    for (const std::string& name : notOurs) WriteFile(name, "x");
    fs::create_directory(".rat.ini.burrowbop-Dir123.tmp");
    fs::create_symlink("rat.ini", ".rat.ini.burrowbop-Lnk123.tmp");

    ScoreFile file;
    file.WriteString("0", "Name", "New");
    file.Flush();
    std::vector<std::string> expected = notOurs;
    expected.insert(expected.end(), {".rat.ini.burrowbop-Dir123.tmp", ".rat.ini.burrowbop-Live01.tmp",
                                     ".rat.ini.burrowbop-Lnk123.tmp", "rat.ini"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(ReadFile(".rat.ini.burrowbop-Live01.tmp"), "half") << "a running save's copy is left alone";
    EXPECT_EQ(ReadFile("rat.ini"), "[0]\r\nName=New\r\n");

    // Once the live writer dies its lock is gone, so the next flush treats its file as a leftover.
    live.Kill();
    file.WriteString("0", "Name", "Newer");
    file.Flush();
    EXPECT_FALSE(fs::exists(".rat.ini.burrowbop-Live01.tmp")) << "once its writer is gone, it is a leftover";
}

// Through a link the save writes in the target's directory, and removes
// leftovers there only: never the player's files of an older pattern.
TEST_F(ScoreFileTest, LeftoversAreRemovedOnlyWhereTheSaveWritesAndOnlyTheGamesOwn) {
    // game/rat.ini links to docs/scores.txt. The save writes in docs and removes leftovers named
    // after scores.txt there. The leftover beside the link in game stays.
    fs::create_directories("docs");
    fs::create_directories("game");
    WriteFile("docs/scores.txt", "[0]\r\nName=Old\r\n");
    fs::create_symlink("../docs/scores.txt", "game/rat.ini");
    const std::vector<std::string> players = {".scores.txt.backup", ".scores.txt.old001", ".scores.txt.202612"};
    for (const std::string& name : players) WriteFile("docs/" + name, "mine");
    WriteFile("docs/.scores.txt.burrowbop-Gone01.tmp", "");
    WriteFile("game/.rat.ini.burrowbop-Stay01.tmp", "");  // not where this save writes
    ScoreFile file("game/rat.ini");
    file.WriteString("0", "Name", "New");
    file.Flush();
    std::vector<std::string> expected = players;
    expected.push_back("scores.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries("docs"), expected);
    EXPECT_EQ(Entries("game"), (std::vector<std::string>{".rat.ini.burrowbop-Stay01.tmp", "rat.ini"}));
}

// Kills a process in the middle of saving a large file, again and again.
TEST_F(ScoreFileTest, AKillDuringASaveLeavesAWholeFileAndTheNextSaveClearsTheLeftover) {
    // A 4 MiB filler (4 << 20 bytes) makes each save slow enough that a kill often lands
    // mid-write.
    const std::string filler = "; " + std::string(4 << 20, 'f') + "\r\n";
    WriteFile("rat.ini", filler + "[0]\r\nName=start\r\n");
    int leftovers = 0;
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        if (child == 0) {
            try {
                ScoreFile saver;
                for (int n = 0;; ++n) {
                    saver.WriteString("0", "Name", "n" + std::to_string(n));
                    saver.Flush();
                }
            } catch (...) {
            }
            // _exit leaves the child without running the parent's test teardown or exit handlers.
            _exit(1);
        }
        // 20 ms plus 6 ms per round: from 20 ms in round 0 to 134 ms in round 19.
        usleep(static_cast<useconds_t>(20000 + round * 6000));  // across the first saves
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string content = ReadFile("rat.ini");
        // Whatever the moment of the kill, rat.ini is a whole file: the filler is intact, and Name
        // is either "start" or some "n<k>" the child saved.
        ASSERT_EQ(content.compare(0, filler.size(), filler), 0) << "round " << round;
        std::optional<std::string> name = ProfileText(content.substr(filler.size())).Read("0", "Name");
        ASSERT_TRUE(name && (*name == "start" || name->front() == 'n')) << "round " << round;
        leftovers += static_cast<int>(Entries().size()) - 1;
        // A killed save's temporary file is unlocked, so this save must remove it, leaving only
        // rat.ini.
        ScoreFile next;
        next.WriteString("0", "Name", "start");
        next.Flush();
        ASSERT_EQ(Entries(), std::vector<std::string>{"rat.ini"}) << "round " << round;
    }
    std::cout << "kills that left a temporary copy: " << leftovers << " of 20\n";
}

// In a mount namespace of its own, makes dir a read-only mount and saves
// there; returns the messages, or "skip: ..." where that is not allowed.
std::string SaveOnReadOnlyMount(const std::string& dir) {
    // A private mount namespace with / made recursively private keeps the read-only remount from
    // reaching the host. The directory is bind-mounted onto itself and then remounted read-only.
    // This needs privilege, so any failure returns a skip message carrying errno's text.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0 || chdir(dir.c_str()) != 0)
        return std::string("skip: no read-only mount here: ") + std::strerror(errno);
    std::string messages;
    // An existing file and a new one both fail with EROFS.
    for (const char* path : {"./rat.ini", "./new.ini"}) {
        ScoreFile file(path);
        file.WriteString("0", "Name", "New");
        messages += SaveError(file) + "\n";
    }
    return messages;
}

TEST_F(ScoreFileTest, OnAReadOnlyFileSystemTheMessageGivesThatReason) {
    WriteFile("rat.ini", kKeptContent);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The namespace and chdir change the whole process, so they run in a child, which sends its
    // messages back through the pipe.
    pid_t child = fork();
    if (child == 0) {
        std::string messages = SaveOnReadOnlyMount(dir_.string());
        (void)!write(out[1], messages.data(), messages.size());
        _exit(0);
    }
    // Closing the parent's write end lets read see EOF once the child exits.
    close(out[1]);
    std::string messages;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) messages.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    waitpid(child, nullptr, 0);
    if (messages.rfind("skip: ", 0) == 0) GTEST_SKIP() << messages;
    EXPECT_EQ(messages, "Unable to write to ./rat.ini: Read-only file system\n"
                        "Unable to write to ./new.ini: Read-only file system\n");
    EXPECT_EQ(ReadFile("rat.ini"), kKeptContent);
    EXPECT_EQ(Entries(), std::vector<std::string>{"rat.ini"});
}

}  // namespace
}  // namespace burrowbop
