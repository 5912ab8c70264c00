/*
 * Tests the path taken when the score file cannot be saved. ProgramDataDirectory picks a data
 * directory from XDG_DATA_HOME or HOME. FallbackFileName names a file after the local time plus a
 * counter. SaveTableToFallback writes the table there and throws ScoreError on failure, and
 * SaveAfterFailedSave turns the result into a message. Saved files are checked by loading them
 * back through ScoreFile and HighScoreTable::LoadHighScores.
 */
#include "ScoreFallback.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ScratchDir.h"

namespace burrowbop {
namespace {

using ScoreFallbackTest = test::ScratchDir;
using std::nullopt;

// tm_year counts from 1900 and tm_mon from 0, and tm_isdst of -1 leaves daylight saving to be
// worked out from the date.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

// A table that differs from the placeholders in every place.
HighScoreTable SampleTable() {
    HighScoreTable table;
    // Place p gets name P<p>, a date ending in p and score 40 - p, so scores run from 40 down to
    // 31.
    for (int place = 0; place < 10; ++place) {
        THighScoreEntry& entry = table.HighScores[static_cast<std::size_t>(place)];
        entry.Name.Assign("P" + std::to_string(place));
        entry.Date.Assign("2026/12/1" + std::to_string(place));
        entry.Score.Assign(std::to_string(40 - place));
    }
    table.HighScores[0].Name.Assign("\xC0\xCF\xCA\xF3");  // 老鼠 in code page 936
    return table;
}

// Reads the file at `path` into a fresh table and returns its ten entries for comparison.
THighScores LoadedFrom(const std::string& path) {
    ScoreFile file(path);
    HighScoreTable table;
    table.LoadHighScores(file);
    return table.HighScores;
}

// An absolute XDG_DATA_HOME is used with trailing slashes dropped. An unset, empty or relative one
// falls back to HOME/.local/share, and a missing or relative HOME gives an empty string.
TEST(ProgramDataDirectory, FollowsTheDataHomeRulesOfTheMenuLauncher) {
    const struct {
        const char* what;
        std::optional<std::string> xdgDataHome, home;
        std::string expected;
    } cases[] = {
        {"absolute XDG_DATA_HOME", "/x/data", "/home/a", "/x/data/burrowbop"},
        {"its trailing slashes go", "/x/data//", "/home/a", "/x/data/burrowbop"},
        {"XDG_DATA_HOME is the root", "/", "/home/a", "/burrowbop"},
        {"unset XDG_DATA_HOME", nullopt, "/home/a", "/home/a/.local/share/burrowbop"},
        {"empty XDG_DATA_HOME", "", "/home/a", "/home/a/.local/share/burrowbop"},
        {"relative XDG_DATA_HOME is ignored", "data", "/home/a/", "/home/a/.local/share/burrowbop"},
        {"no home and no data home", nullopt, nullopt, ""},
        {"a relative home is none", "rel", "home/a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramDataDirectory({c.xdgDataHome, c.home}), c.expected) << c.what;
}

TEST(FallbackFileName, SaysWhatItHoldsAndWhen) {
    const std::tm when = LocalTime(2026, 12, 2, 6, 7, 9);
    // Count 1 adds no suffix, and later counts append -<count>; the time is zero-padded and
    // carries no separators.
    EXPECT_EQ(FallbackFileName(when, 1), "rat-unsaved-2026-12-02-060709.ini");
    EXPECT_EQ(FallbackFileName(when, 2), "rat-unsaved-2026-12-02-060709-2.ini");
}

TEST_F(ScoreFallbackTest, HoldsTheTenRecordsAndNeverReplacesAnEarlierFallback) {
    HighScoreTable table = SampleTable();
    const std::time_t now = std::time(nullptr);
    // The space and the missing parent directories check that the directory is created as needed.
    const std::string directory = (dir_ / "data home/burrowbop").string();
    const std::string first = SaveTableToFallback(table, directory, now);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), directory);
    EXPECT_EQ(LoadedFrom(first), table.HighScores);

    // A second failure in the same second, with another table.
    const std::string before = ReadFile(first);
    HighScoreTable other;
    // Passing the same `now` forces a name clash, which must be resolved by a new name rather than
    // an overwrite.
    const std::string second = SaveTableToFallback(other, directory, now);
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadFile(first), before);
    EXPECT_EQ(LoadedFrom(second), other.HighScores);
    EXPECT_EQ(Entries(directory).size(), 2u) << "no temporary file is left";
}

TEST_F(ScoreFallbackTest, AFailingFallbackThrowsAndLeavesNoFile) {
    HighScoreTable table = SampleTable();
    WriteFile("blocker", "in the way");
    // A regular file used as the directory, and a path beneath one, must both fail with a message
    // starting with the directory.
    for (const std::string& directory : {(dir_ / "blocker").string(), (dir_ / "blocker/burrowbop").string()}) {
        try {
            SaveTableToFallback(table, directory, std::time(nullptr));
            ADD_FAILURE() << directory << ": no error";
        } catch (const ScoreError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Unable to write to " + directory, 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(ReadFile("blocker"), "in the way");
    // An empty directory, as ProgramDataDirectory returns when there is no home, also throws.
    EXPECT_THROW(SaveTableToFallback(table, "", std::time(nullptr)), ScoreError);
}

TEST_F(ScoreFallbackTest, TheMessageSaysWhereTheTableWentOrListsIt) {
    HighScoreTable table = SampleTable();
    const std::string failure = "Unable to write to ./rat.ini: Is a directory";
    // The pair is {XDG_DATA_HOME, HOME}; the absolute data home wins, so the HOME value is never
    // used.
    const std::string saved =
        SaveAfterFailedSave(table, failure, {(dir_ / "data").string(), "/nowhere"}, std::time(nullptr));
    const std::string directory = (dir_ / "data/burrowbop").string();
    ASSERT_EQ(Entries(directory).size(), 1u);
    const std::string path = directory + "/" + Entries(directory)[0];
    EXPECT_EQ(saved, failure + ". The scores were saved to " + path + " instead.\n");

    WriteFile("blocker", "");
    // With the data home blocked by a file, the message carries the fallback error and then lists
    // the table.
    const std::string lost = SaveAfterFailedSave(table, failure, {(dir_ / "blocker").string(), nullopt}, 0);
    EXPECT_EQ(lost.rfind(failure + ". Unable to write to ", 0), 0u) << lost;
    // Each listed record has a place counted from 1, then name, date and score separated by tabs,
    // with the code page 936 name shown as UTF-8.
    EXPECT_NE(lost.find("The scores were not saved; they were:\n  1\t老鼠\t2026/12/10\t40\n"), std::string::npos) << lost;
    EXPECT_NE(lost.find("  10\tP9\t2026/12/19\t31\n"), std::string::npos) << lost;
}

}  // namespace
}  // namespace burrowbop
