/*
 * Tests the high score table and its rat.ini file, using a scratch directory for the files.
 * StrToInt parses scores. IsNewRecord scans the places top down and sets NewRecordIndex, and
 * EnterNewRecord then inserts there and pushes the lower entries down, so the two must be called
 * in that order. LoadHighScores fills missing places with placeholders and cuts each value to its
 * field's byte length. SaveHighScores rewrites only the table's own Name, Date and Score keys and
 * keeps every other line, the byte-order mark and the encoding.
 */
#include "HighScoreTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cuchar>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ScratchDir.h"

namespace burrowbop {
namespace {

using namespace std::string_literals;

// The body of a placeholder section as a save writes it, after its "[n]" header line.
const std::string kPlaceholderSection = "Name=--------\r\nDate=----/--/--\r\nScore=--\r\n";

// Entries are built through Assign, so expected values go through the same byte cut as values
// stored by the code under test.
THighScoreEntry Entry(std::string_view name, std::string_view date, std::string_view score) {
    THighScoreEntry entry;
    entry.Name.Assign(name);
    entry.Date.Assign(date);
    entry.Score.Assign(score);
    return entry;
}

// A table whose first places hold these scores (named after them) and
// placeholders below.
HighScoreTable TableWithScores(const std::vector<std::string>& scores) {
    HighScoreTable table;
    // Each given score goes to places 0 onward with name "p" plus the score. The remaining places
    // keep the table's default placeholders.
    for (std::size_t i = 0; i < scores.size(); ++i) table.HighScores[i] = Entry("p" + scores[i], "2024/01/01", scores[i]);
    return table;
}

std::vector<std::string> Scores(const HighScoreTable& table) {
    std::vector<std::string> scores;
    for (const auto& entry : table.HighScores) scores.push_back(entry.Score.Str());
    return scores;
}

// Leading blanks, a sign, and "$", "x", "X" or "0x" for hexadecimal are accepted. Hexadecimal may
// wrap into the sign, so "$FFFFFFFF" gives -1. Decimal must fit in 32 bits, and trailing
// characters, including a trailing blank, are refused.
TEST(StrToInt, ConvertsLikeTheRunTimeLibrary) {
    const std::pair<std::string, int32_t> good[] = {
        {"5", 5}, {"25", 25}, {"  7", 7}, {"\t7", 7}, {"+3", 3}, {"-2", -2}, {"007", 7}, {"$A", 10}, {"$ff", 255},
        {"x1F", 31}, {"X10", 16}, {"0x10", 16}, {"-$10", -16}, {"$FFFFFFFF", -1},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(text), value) << text;
    const std::string bad[] = {"", " ", "ab", "1 ", "--", "-", "+", "$", "0x", "x", "1.5", "2147483648",
                               "-2147483649", "$1FFFFFFFF", "1a", "\xB0\x41", "\xA3\xB1"};
    for (const auto& text : bad) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ScoreError& error) {
            // A bad value throws ScoreError whose message quotes the text exactly.
            EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value");
        }
    }
}

struct RecordCase {
    const char* what;
    std::vector<std::string> scores;  // places 0.. ; placeholders below
    int32_t hits;
    // An empty optional means IsNewRecord must answer no. In that case the after list is not
    // checked.
    std::optional<int32_t> place;     // nothing: no record
    std::vector<std::string> after;   // all ten scores after the insertion
};

TEST(NewRecord, GoesBelowEqualScoresAndPushesTheRestDown) {
    const std::vector<std::string> full = {"50", "45", "40", "35", "30", "25", "20", "15", "10", "5"};
    // The new entry goes to the first place whose score it beats, scanning from the top. For
    // example, 25 against "30", "25", "25", "10" passes both 25s and lands at place 3. 5 against a
    // full table ending in "5" beats nothing and is refused. 123 is stored as "12" because the
    // score field keeps two bytes.
    const RecordCase cases[] = {
        {"placeholders only, one hit", {}, 1, 0, {"1", "--", "--", "--", "--", "--", "--", "--", "--", "--"}},
        {"no hit asks for nothing", {}, 0, std::nullopt, {}},
        {"below the equal scores", {"30", "25", "25", "10"}, 25, 3,
         {"30", "25", "25", "25", "10", "--", "--", "--", "--", "--"}},
        {"last place of a full table", full, 6, 9, {"50", "45", "40", "35", "30", "25", "20", "15", "10", "6"}},
        {"equal to the last of a full table", full, 5, std::nullopt, {}},
        {"the best", full, 51, 0, {"51", "50", "45", "40", "35", "30", "25", "20", "15", "10"}},
        {"three digits keep the first two", {"50"}, 123, 0, {"12", "50", "--", "--", "--", "--", "--", "--", "--", "--"}},
        {"the table is not assumed sorted", {"5", "40"}, 10, 0, {"10", "5", "40", "--", "--", "--", "--", "--", "--", "--"}},
        {"hexadecimal and blanks count as numbers", {"$A", " 9"}, 10, 1, {"$A", "10", " 9", "--", "--", "--", "--", "--", "--", "--"}},
        {"negative scores are beaten", {"-3"}, -1, 0, {"-1", "-3", "--", "--", "--", "--", "--", "--", "--", "--"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreTable table = TableWithScores(c.scores);
        // 77 is no valid place, so finding it afterwards proves that a "no" answer leaves
        // NewRecordIndex alone.
        table.NewRecordIndex = 77;
        bool record = table.IsNewRecord(c.hits);
        ASSERT_EQ(record, c.place.has_value());
        if (!record) {
            EXPECT_EQ(table.NewRecordIndex, 77) << "unchanged on no";
            continue;
        }
        EXPECT_EQ(table.NewRecordIndex, *c.place);
        table.EnterNewRecord("Me", "2025/06/07", c.hits);
        EXPECT_EQ(Scores(table), c.after);
        EXPECT_EQ(table.HighScores[*c.place], Entry("Me", "2025/06/07", c.after[*c.place]));
        if (*c.place < 9) {
            // The entry that held the new record's place moves down by exactly one place.
            EXPECT_EQ(table.HighScores[*c.place + 1], TableWithScores(c.scores).HighScores[*c.place]);
        }
    }
}

TEST(NewRecord, NameAndDateAreCutCountingBytes) {
    struct Case { std::string name, date, storedName, storedDate; };
    // Names keep 8 bytes and dates 10, counted in bytes, so a two-byte character can be split.
    // "abcdefg" plus a two-byte character keeps only its lead byte, and "Saturday, 7 June 2025"
    // keeps "Saturday, ".
    const Case cases[] = {
        {"ABCDEFGHIJ", "2025/06/07", "ABCDEFGH", "2025/06/07"},
        {"\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5", "2025-6-7", "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4", "2025-6-7"},
        {"abcdefg\xD5\xC5", "Saturday, 7 June 2025", "abcdefg\xD5", "Saturday, "},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        HighScoreTable table;
        ASSERT_TRUE(table.IsNewRecord(1));
        table.EnterNewRecord(c.name, c.date, 1);
        EXPECT_EQ(table.HighScores[0].Name.Str(), c.storedName);
        EXPECT_EQ(table.HighScores[0].Date.Str(), c.storedDate);
    }
}

TEST(NewRecord, AScoreThatIsNoNumberStopsTheScanWhenReached) {
    HighScoreTable table = TableWithScores({"30", "ab"});
    EXPECT_TRUE(table.IsNewRecord(31)) << "the scan stops above the bad entry";
    EXPECT_EQ(table.NewRecordIndex, 0);
    table.NewRecordIndex = 5;
    try {
        table.IsNewRecord(20);
        ADD_FAILURE() << "no error";
    } catch (const ScoreError& error) {
        EXPECT_STREQ(error.what(), "'ab' is not a valid integer value");
    }
    // The throw happens before any place is chosen, so NewRecordIndex keeps the value set just
    // above.
    EXPECT_EQ(table.NewRecordIndex, 5);
    HighScoreTable empty = TableWithScores({""});
    EXPECT_THROW(empty.IsNewRecord(3), ScoreError);
}

using HighScoreFileTest = test::ScratchDir;

// The file a save writes when every place is a placeholder: headers [0] to [9], each followed by
// the placeholder keys.
std::string PlaceholderFile() {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "[" + std::to_string(i) + "]\r\n" + kPlaceholderSection;
    return text;
}

TEST_F(HighScoreFileTest, NoFileGivesPlaceholdersAndTheSaveCreatesTheTable) {
    HighScoreTable table;
    // A non-placeholder entry is set before loading to show that a missing file overwrites every
    // place, not just the empty ones.
    table.HighScores[4] = Entry("x", "y", "1");
    ScoreFile file;
    table.LoadHighScores(file);
    for (const auto& entry : table.HighScores) EXPECT_EQ(entry, PlaceholderEntry());
    table.SaveHighScores(file);
    EXPECT_EQ(ReadFile("rat.ini"), PlaceholderFile());
}

TEST_F(HighScoreFileTest, LoadCutsEveryValueAndTheSaveWritesItBackCut) {
    // Place 4's name, date and score are too long. Place 5 has no Date. Place 6 has two Name keys
    // and an empty Score.
    WriteFile("rat.ini", "[4]\r\nName=ABCDEFGHIJ\r\nDate=2025/06/07xyz\r\nScore=123\r\n"
                         "[5]\r\nName=\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4\xCD\xF5\r\nScore=7\r\n"
                         "[6]\r\nName=abcdefg\xD5\xC5\r\nName=second\r\nScore=\r\n");
    HighScoreTable table;
    ScoreFile file;
    table.LoadHighScores(file);
    EXPECT_EQ(table.HighScores[4], Entry("ABCDEFGH", "2025/06/07", "12"));
    EXPECT_EQ(table.HighScores[5], Entry("\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4", "----/--/--", "7"));
    // The first Name of a section is the one read, and an empty Score stays empty rather than
    // becoming a placeholder.
    EXPECT_EQ(table.HighScores[6], Entry("abcdefg\xD5", "----/--/--", ""));
    table.SaveHighScores(file);
    HighScoreTable reread;
    ScoreFile again;
    reread.LoadHighScores(again);
    EXPECT_EQ(reread.HighScores, table.HighScores);
    std::string saved = ReadFile("rat.ini");
    EXPECT_NE(saved.find("[4]\r\nName=ABCDEFGH\r\nDate=2025/06/07\r\nScore=12\r\n"), std::string::npos);
    // The save rewrites the first Name line in place, leaves the second one, and adds the missing
    // Date after the section's last line.
    EXPECT_NE(saved.find("Name=abcdefg\xD5\r\nName=second\r\nScore=\r\nDate=----/--/--\r\n"), std::string::npos)
        << "a lone lead byte survives; the second Name stays";
}

TEST_F(HighScoreFileTest, ValuesThatReadBackDifferentlyAreStoredSoTheyReadBackAsWritten) {
    // Each pair is a value and what reads back. CR, LF and NUL become '?' so that a value can
    // never start a new line or section. Blanks, quotes, leading '=', ';' and brackets stay as
    // they are.
    const std::pair<std::string, std::string> names[] = {
        {"a\r\n[0]", "a??[0]"}, {"\r\nScore=", "??Score="}, {"x\0y"s, "x?y"}, {"\n", "?"},
        {" ab ", " ab "}, {"\tab", "\tab"}, {"\"q\"", "\"q\""}, {"'q'", "'q'"}, {"\"", "\""},
        {"=x", "=x"}, {";x", ";x"}, {"[1]", "[1]"}, {"  ", "  "},
    };
    HighScoreTable table;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // Names go to place i % 10 and dates to (i + 3) % 10. So names[3] ("\n") is place 3's name
        // and place 6's date, and the three extra names overwrite places 0 to 2.
        table.HighScores[i % 10].Name.Assign(names[i].first);
        table.HighScores[(i + 3) % 10].Date.Assign(names[i].first);
    }
    ScoreFile file;
    table.SaveHighScores(file);
    HighScoreTable reread;
    ScoreFile again;
    reread.LoadHighScores(again);
    for (std::size_t i = 0; i < 10; ++i) {
        // StoredValue gives the form each value takes in the file, which is also what a load must
        // return.
        EXPECT_EQ(reread.HighScores[i].Name.Str(), ProfileText::StoredValue(table.HighScores[i].Name.View())) << i;
        EXPECT_EQ(reread.HighScores[i].Date.Str(), ProfileText::StoredValue(table.HighScores[i].Date.View())) << i;
    }
    EXPECT_EQ(reread.HighScores[3].Name.Str(), names[3].second);
    EXPECT_EQ(reread.HighScores[4].Name.Str(), names[4].second);
    EXPECT_EQ(reread.HighScores[6].Date.Str(), names[3].second);
    std::string saved = ReadFile("rat.ini");
    std::size_t headers = 0, lines = 0;
    // Ten headers plus thirty key lines make 40 CRLFs. Only nine headers follow a line feed,
    // because [0] starts the file.
    for (std::size_t pos = 0; (pos = saved.find("\r\n", pos)) != std::string::npos; pos += 2) ++lines;
    for (std::size_t pos = 0; (pos = saved.find("\n[", pos)) != std::string::npos; ++pos) ++headers;
    EXPECT_EQ(lines, 40u) << "ten headers and thirty keys, nothing more";
    EXPECT_EQ(headers, 9u);
    EXPECT_EQ(saved.find('\0'), std::string::npos);
}

// Lines of text, whatever their line ends.
std::vector<std::string> Lines(const std::string& text) {
    // CR, LF and CRLF each end a line, with CRLF counted as a single end. A last line with no end
    // is still returned.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// A line the save may rewrite: one that sets Name, Date or Score.
bool MayBeOwned(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // The key is matched without regard to case, after leading blanks and with blanks allowed
    // before '='. So "Score =5" counts, but "Scores=5" does not.
    for (std::string_view key : {"name", "date", "score"}) {
        if (line.size() < key.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size(); ++i) same = same && std::tolower(static_cast<unsigned char>(line[i])) == key[i];
        if (!same) continue;
        std::string_view rest = line.substr(key.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '=') return true;
    }
    return false;
}

std::string Noise() {
    // A fixed seed gives the same 4096 bytes on every run. With every '[' replaced there are no
    // sections, so the load must give only placeholders and the save must keep every line.
    std::mt19937 random(2047);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    for (char& c : noise)
        if (c == '[') c = '\x01';  // noise with no section header in it
    return noise;
}

struct HostileCase {
    const char* what;
    std::string content;
    // Place index and expected entry. Places not listed must hold placeholders after the load.
    std::vector<std::pair<std::size_t, THighScoreEntry>> entries;  // the rest are placeholders
    // Lines that look like the table's keys but are not the ones read, because they lie outside a
    // real place section or come after the first occurrence. The save must leave them in place.
    std::vector<std::string> kept;  // lines of a section the program owns that must stay anyway
};

TEST_F(HighScoreFileTest, HostileFilesReadByTheRulesAndLoseNothingOnSave) {
    const THighScoreEntry p = PlaceholderEntry();
    const HostileCase cases[] = {
        {"binary noise", Noise(), {}, {}},
        {"nul bytes", "[0]\r\nName=a\0b\r\n\0\0\0\r\n[1]\r\nScore=\0\r\n"s,
         {{0, Entry("a\0b"s, "----/--/--", "--")}, {1, Entry("--------", "----/--/--", "\0"s)}}, {}},
        {"a 10 MiB line without a line end", std::string(10 << 20, 'x'), {}, {}},
        {"a header without a bracket", "[0\r\nName=Open\r\n[1]\r\nName=One\r\n", {{1, Entry("One", p.Date.View(), "--")}},
         {"[0", "Name=Open"}},
        {"blanks inside the brackets", "[ 0 ]\r\nName=Ann\r\n", {{0, Entry("Ann", p.Date.View(), "--")}}, {}},
        {"keys before any section", "Name=Zed\r\nScore=99\r\n[0]\r\nName=Ann\r\n",
         {{0, Entry("Ann", p.Date.View(), "--")}}, {"Name=Zed", "Score=99"}},
        {"duplicate sections and keys", "[0]\r\nName=Ann\r\nName=Bob\r\n[0]\r\nName=Cid\r\nScore=7\r\n",
         {{0, Entry("Ann", p.Date.View(), "--")}}, {"Name=Bob", "Name=Cid", "Score=7"}},
        {"lower-case keys", "[3]\r\nname=low\r\ndate=2024/01/02\r\nscore=5\r\n",
         {{3, Entry("low", "2024/01/02", "5")}}, {"name=low", "date=2024/01/02", "score=5"}},
        {"section 00", "[00]\r\nName=Zero\r\n[0]\r\nScore=8\r\n", {{0, Entry("--------", p.Date.View(), "8")}},
         {"Name=Zero"}},
        {"invalid code page 936", "[1]\r\nName=\x81\x30\xFF\x80\xA2\r\n[\xFF\xFE]\r\nName=x\r\n",
         {{1, Entry("\x81\x30\xFF\x80\xA2", p.Date.View(), "--")}}, {"Name=x"}},
        {"a bracket that is a trail byte", "[2\xB0]\r\nName=Hidden\r\n", {}, {"Name=Hidden"}},
        {"mixed line ends", "[2]\rName=Cr\r[3]\nName=Lf\n[4]\r\nName=CrLf", {{2, Entry("Cr", p.Date.View(), "--")},
         {3, Entry("Lf", p.Date.View(), "--")}, {4, Entry("CrLf", p.Date.View(), "--")}}, {}},
        {"comments, unknown sections and blank lines",
         "; scores\r\n\r\n[Options]\r\nSound=1\r\n[0]\r\n; best\r\nName=Ann\r\nExtra=1\r\n\r\n", 
         {{0, Entry("Ann", p.Date.View(), "--")}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("rat.ini", c.content);
        HighScoreTable expected;
        for (const auto& [index, entry] : c.entries) expected.HighScores[index] = entry;
        HighScoreTable table;
        ScoreFile file;
        table.LoadHighScores(file);
        EXPECT_EQ(table.HighScores, expected.HighScores);
        table.SaveHighScores(file);

        std::string saved = ReadFile("rat.ini");
        HighScoreTable reread;
        ScoreFile again;
        reread.LoadHighScores(again);
        EXPECT_EQ(reread.HighScores, table.HighScores) << "the table reads back as saved";
        std::vector<std::string> before = Lines(c.content), after = Lines(saved);
        std::size_t found = 0;
        for (const std::string& line : before) {
            // A line must survive unless it may set a table key, or it is listed in kept.
            bool mustStay = !MayBeOwned(line) || std::find(c.kept.begin(), c.kept.end(), line) != c.kept.end();
            if (!mustStay) continue;
            while (found < after.size() && after[found] != line) ++found;
            ASSERT_LT(found, after.size()) << "lost line: " << line.substr(0, 40);
            ++found;
        }
    }
}


// A rat.ini that an editor saved with a byte-order mark. Its text is held as
// UTF-8 here and written out by each case in its own encoding.
struct MarkCase {
    const char* what;
    // Turns the UTF-8 text into the bytes an editor would write, with that case's mark at the
    // front.
    std::string (*encode)(std::u8string_view text);
};

std::string AsUtf8WithMark(std::u8string_view text) { return "\xEF\xBB\xBF" + std::string(text.begin(), text.end()); }

std::string AsUtf16LeWithMark(std::u8string_view text) {
    std::string bytes = "\xFF\xFE";
    std::mbstate_t state{};
    for (std::size_t pos = 0; pos < text.size();) {
        char16_t unit = 0;
        std::size_t used = std::mbrtoc16(&unit, reinterpret_cast<const char*>(text.data()) + pos, text.size() - pos, &state);
        // mbrtoc16 returns -3 when it hands out the second half of a surrogate pair without
        // reading input. The position then stays put, and the next call continues after the
        // character.
        if (used != static_cast<std::size_t>(-3)) pos += used;  // -3: the second half of a surrogate pair
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

const MarkCase kMarks[] = {{"UTF-8 mark", AsUtf8WithMark}, {"UTF-16LE mark", AsUtf16LeWithMark}};

// Holds two places with names, one of which has a character with no GBK code, followed by a
// comment and a foreign section that a save must keep byte for byte.
const std::u8string kMarkedFile =
    u8"[0]\r\nName=张三\r\nDate=2025/06/07\r\nScore=42\r\n"
    u8"[1]\r\nName=雪☃人\r\nDate=2025/06/08\r\nScore=7\r\n"
    u8"; 注释 ☃ 😀\r\n[其他]\r\n键=值😀\r\n";

// The sections a save appends for the places from `first` to 9 that the
// file lacked.
std::u8string PlaceholderSections(int first) {
    // For example, first = 2 gives sections [2] through [9].
    std::u8string text;
    for (int i = first; i < 10; ++i) {
        const std::string section = "[" + std::to_string(i) + "]\r\n" + kPlaceholderSection;
        text.append(section.begin(), section.end());
    }
    return text;
}

class MarkedFileTest : public test::ScratchDir {
protected:
    void SetUp() override {
        test::ScratchDir::SetUp();
        // The current locale's name is copied before it is changed, so TearDown can restore it.
        savedLocale_ = std::setlocale(LC_CTYPE, nullptr);
        // mbrtoc16 converts according to LC_CTYPE, so a UTF-8 locale is needed for
        // AsUtf16LeWithMark to read UTF-8 text.
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);  // for mbrtoc16
    }
    // The later tests of the program run in the locale they started in.
    void TearDown() override {
        std::setlocale(LC_CTYPE, savedLocale_.c_str());
        test::ScratchDir::TearDown();
    }

private:
    std::string savedLocale_;
};

TEST_F(MarkedFileTest, IsReadBehindTheMarkAndAnUnchangedSaveKeepsEveryByte) {
    for (const MarkCase& mark : kMarks) {
        SCOPED_TRACE(mark.what);
        WriteFile("rat.ini", mark.encode(kMarkedFile));
        HighScoreTable table;
        ScoreFile file;
        table.LoadHighScores(file);
        EXPECT_EQ(table.HighScores[0], Entry("\xD5\xC5\xC8\xFD", "2025/06/07", "42")) << "[0] right behind the mark";
        THighScoreEntry snowman = Entry("", "2025/06/08", "7");
        snowman.Name.AssignUtf8("雪☃人");
        EXPECT_EQ(snowman.Name.Str(), "\xD1\xA9?\xC8\xCB") << "a snowman has no GBK code";
        EXPECT_EQ(table.HighScores[1], snowman) << "and is kept beside it";
        table.SaveHighScores(file);
        const std::u8string expected = kMarkedFile + PlaceholderSections(2);
        // Nothing in the table was changed, so the save keeps the file's text unchanged, adds only
        // the missing places 2 to 9, and writes them in the file's own encoding and mark.
        EXPECT_EQ(ReadFile("rat.ini"), mark.encode(expected)) << "the snowman stays: its key was not changed";
    }
}

TEST_F(MarkedFileTest, ASaveKeepsTheMarkAndEncodingAndChineseNamesComeBack) {
    std::u8string expectedText =
        u8"[0]\r\nName=李四\r\nDate=2026/12/12\r\nScore=50\r\n"
        u8"[1]\r\nName=张三\r\nDate=2025/06/07\r\nScore=42\r\n"
        u8"; 注释 ☃ 😀\r\n[其他]\r\n键=值😀\r\n"
        u8"[2]\r\nName=雪☃人\r\nDate=2025/06/08\r\nScore=7\r\n";
    expectedText += PlaceholderSections(3);
    for (const MarkCase& mark : kMarks) {
        SCOPED_TRACE(mark.what);
        WriteFile("rat.ini", mark.encode(kMarkedFile));
        HighScoreTable table;
        ScoreFile file;
        table.LoadHighScores(file);
        // IsNewRecord must run first, because EnterNewRecord inserts at the NewRecordIndex it
        // sets. Here 50 beats 42 and goes to place 0.
        ASSERT_TRUE(table.IsNewRecord(50));
        table.EnterNewRecord("\xC0\xEE\xCB\xC4", "2026/12/12", 50);
        table.SaveHighScores(file);
        EXPECT_EQ(ReadFile("rat.ini"), mark.encode(expectedText))
            << "one [0], new sections at the end, the snowman kept as it moved down";
        HighScoreTable reread;
        ScoreFile again;
        reread.LoadHighScores(again);
        EXPECT_EQ(reread.HighScores, table.HighScores);
    }
}

// Another program (or the player in an editor) changes the file while the
// game runs; the game's save must not undo that.
TEST_F(HighScoreFileTest, ASaveKeepsWhatWasWrittenMeanwhileExceptTheTablesKeys) {
    WriteFile("rat.ini", "[0]\r\nName=Ann\r\nDate=2025/01/01\r\nScore=9\r\n");
    HighScoreTable table;
    ScoreFile file;
    table.LoadHighScores(file);
    // The file is rewritten between the load and the save. Ann becomes Eve, and a comment, a
    // Colour key and a [Sound] section are added.
    WriteFile("rat.ini", "; added\r\n[0]\r\nName=Eve\r\nDate=2025/01/01\r\nScore=9\r\nColour=red\r\n[Sound]\r\nOn=1\r\n");
    table.HighScores[1] = Entry("Bob", "2025/02/02", "5");
    table.SaveHighScores(file);
    // The table's own keys win, so Ann comes back in place of Eve. Every other line is kept where
    // it was, and the places the file lacks are appended.
    std::string expected = "; added\r\n[0]\r\nName=Ann\r\nDate=2025/01/01\r\nScore=9\r\nColour=red\r\n[Sound]\r\nOn=1\r\n"
                           "[1]\r\nName=Bob\r\nDate=2025/02/02\r\nScore=5\r\n";
    for (int i = 2; i < 10; ++i) expected += "[" + std::to_string(i) + "]\r\n" + kPlaceholderSection;
    EXPECT_EQ(ReadFile("rat.ini"), expected) << "the table's keys are the game's; the rest is theirs";

    // Saved again with a mark by an editor: the next save keeps it.
    WriteFile("rat.ini", AsUtf8WithMark(u8"[Sound]\r\nOn=0\r\n"));
    table.HighScores[9] = Entry("Zoe", "2025/03/03", "1");
    table.SaveHighScores(file);
    std::string saved = ReadFile("rat.ini");
    // rfind with position 0 tests whether the saved file starts with this text: the editor's mark,
    // the [Sound] section, and then the appended [0].
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF[Sound]\r\nOn=0\r\n[0]\r\nName=Ann\r\n", 0), 0u) << saved.substr(0, 40);
    EXPECT_NE(saved.find("[9]\r\nName=Zoe\r\n"), std::string::npos);
}

}  // namespace
}  // namespace burrowbop
