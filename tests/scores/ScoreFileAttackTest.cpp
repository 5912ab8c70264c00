// The score file in a directory that other local users can write (/tmp, a
// group-shared folder): what another user puts there as rat.ini must never
// make a save write a file of the player's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "HighScoreTable.h"
#include "HighScores.h"
#include "ScoreFile.h"
#include "ScratchDir.h"

namespace burrowbop {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 4242;  // no account needed
const std::string kVictimText = "the player's own file\n";
const std::string kForeignReason = "Not following a symbolic link that another user owns in a shared directory";

class SharedDirectoryTest : public test::ScratchDir {
protected:
    void SetUp() override {
        test::ScratchDir::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "files of another user need root to make";
        // Others pass through the scratch directory to the shared one only.
        chmod(".", 0711);
        fs::create_directory("private");
        chmod("private", 0700);
        WriteFile("private/victim.txt", kVictimText);
        chmod("private/victim.txt", 0600);
        fs::create_directory("shared");
        chmod("shared", 01777);
        victim_ = (dir_ / "private/victim.txt").string();
    }

    // The saved table, or the reason the save gave.
    static std::string Save(const std::string& path) {
        try {
            HighScoreTable table;
            ScoreFile file(path);
            table.LoadHighScores(file);
            table.HighScores[0].Name.Assign("Mine");
            table.SaveHighScores(file);
            return "saved";
        } catch (const ScoreError& error) {
            return error.what();
        }
    }

    std::string victim_;
};

// protected_symlinks, whether or not the machine switches it on: in a sticky
// world-writable directory only a link of the player or of the directory's
// owner is followed.
TEST_F(SharedDirectoryTest, ALinkIsFollowedOnlyWhereTheKernelsProtectionWould) {
    struct Case {
        const char* what;
        uid_t linkOwner, dirOwner;
        mode_t dirMode;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky shared directory", kOtherUser, 0, 01777, false},
        {"the player's own link there", 0, 0, 01777, true},
        {"the link of the directory's owner", kOtherUser, kOtherUser, 01777, true},
        {"another user's link in a directory that is not sticky", kOtherUser, 0, 0777, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(victim_, kVictimText);
        fs::remove("shared/rat.ini");
        fs::create_symlink(victim_, "shared/rat.ini");
        ASSERT_EQ(lchown("shared/rat.ini", c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chown("shared", c.dirOwner, c.dirOwner), 0);
        chmod("shared", c.dirMode);
        const std::string outcome = Save("shared/rat.ini");
        if (c.followed) {
            EXPECT_EQ(outcome, "saved");
            EXPECT_EQ(ReadFile(victim_).rfind(kVictimText, 0), 0u) << "the file read is the file replaced";
            EXPECT_TRUE(fs::is_symlink("shared/rat.ini"));
        } else {
            EXPECT_EQ(outcome, "Unable to write to shared/rat.ini: " + kForeignReason);
            EXPECT_EQ(ReadFile(victim_), kVictimText);
        }
    }
}

// A shell loop run as another user with setpriv, stopped when it goes out
// of scope however the test ends.
class Attacker {
public:
    explicit Attacker(const std::string& loop) {
        pid_ = fork();
        if (pid_ != 0) return;
        setpgid(0, 0);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 1), dup2(null, 2);
        execlp("setpriv", "setpriv", "--reuid=4242", "--regid=4242", "--clear-groups", "--", "sh", "-c",
               loop.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ~Attacker() { Stop(); }
    // False when it never ran.
    bool Stop() {
        if (pid_ <= 0) return ran_;
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        ran_ = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
        return ran_;
    }

private:
    pid_t pid_ = -1;
    bool ran_ = false;
};

// Another user swaps rat.ini between a link to the player's file and a hard
// link to a file of its own, as fast as it can, while the player's game
// saves again and again: the player's file never changes.
TEST_F(SharedDirectoryTest, ALinkSwappedInDuringSavesNeverReachesThePlayersFile) {
    WriteFile("shared/own.txt", "[0]\r\nName=Theirs\r\n");
    chown("shared/own.txt", kOtherUser, kOtherUser);
    chmod("shared/own.txt", 0666);
    ASSERT_EQ(link("shared/own.txt", "shared/rat.ini"), 0);  // theirs before the game starts
    const std::string swapper =
        "cd shared && while :; do ln -sfn " + victim_ + " l && mv -fT l rat.ini; "
        "ln -f own.txt h && mv -fT h rat.ini; done";
    Attacker attacker(swapper);
    int saved = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        (Save("shared/rat.ini") == "saved" ? saved : refused)++;
        ASSERT_EQ(ReadFile(victim_), kVictimText) << "round " << round;
    }
    ASSERT_TRUE(attacker.Stop()) << "setpriv is missing";
    std::cout << "saves through the hard link: " << saved << ", refused: " << refused << " of 400\n";
    // The link was there for some saves: the race really ran.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(ReadFile(victim_), kVictimText);
}

}  // namespace
}  // namespace burrowbop
