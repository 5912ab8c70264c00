// Names as the file can hold them: a code page 936 file holds at most 8
// bytes of that code page; a file in UTF-8 or UTF-16 holds any character,
// at most 8 in width (2 for one code page 936 lacks), and an entry keeps its
// own text when a new record moves it down.
#include <gtest/gtest.h>

#include <string>

#include "FileEncoding.h"
#include "HighScoreTable.h"
#include "ScratchDir.h"

namespace burrowbop {
namespace {

using NameInFileTest = test::ScratchDir;

const FileEncoding kEncodings[] = {FileEncoding::Cp936, FileEncoding::Utf8, FileEncoding::Utf16Le};

std::string FileText(FileEncoding encoding, const std::string& utf8) {
    return EncodeFile(encoding == FileEncoding::Cp936 ? Cp936FromUtf8(utf8) : utf8, encoding);
}

std::string TextOfFile(const std::string& bytes) {
    DecodedFile file = DecodeFile(bytes);
    return file.encoding == FileEncoding::Cp936 ? Utf8FromCp936(file.text) : file.text;
}

TEST(NameWidth, CutsWholeCharactersCountingTwoForThoseCodePage936Lacks) {
    struct Case { std::string typed, kept, bytes; };
    const Case cases[] = {
        {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH"},
        {"a张三李四", "a张三李", "a\xD5\xC5\xC8\xFD\xC0\xEE"},  // never half of 四
        {"张三李四王", "张三李四", "\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4"},
        {"😀😀😀😀😀", "😀😀😀😀", "????"},
        {"ab😀𠀀cd", "ab😀𠀀cd", "ab??cd"},
        {"😀Zoë", "😀Zoë", "?Zo?"},  // no ë in code page 936
        {"Zoë张三李", "Zoë张三", "Zo?\xD5\xC5\xC8\xFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ShortString<8> name;
        name.AssignUtf8(c.typed);
        EXPECT_EQ(name.Str(), c.bytes);
        EXPECT_EQ(name.Unicode(), Utf8FromCp936(c.bytes) == c.kept ? "" : c.kept);
    }
}

TEST_F(NameInFileTest, AnEntryMovedDownKeepsItsOwnTextInEachEncoding) {
    for (FileEncoding encoding : kEncodings) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const bool unicode = encoding != FileEncoding::Cp936;
        const std::string first = unicode ? "😀Zoë" : "张三";
        WriteFile("rat.ini", FileText(encoding, "[0]\r\nName=" + first + "\r\nDate=2025/06/07\r\nScore=42\r\n"));
        HighScoreTable table;
        ScoreFile file;
        table.LoadHighScores(file);
        ASSERT_TRUE(table.IsNewRecord(50));
        ShortString<8> typed;
        typed.AssignUtf8(unicode ? "𠀀李四王五" : "李四王五赵");
        table.EnterNewRecord(typed, "2026/12/12", 50);
        table.SaveHighScores(file);
        const std::string text = TextOfFile(ReadFile("rat.ini"));
        const std::string newName = unicode ? "𠀀李四王" : "李四王五";
        EXPECT_EQ(text.rfind("[0]\r\nName=" + newName + "\r\nDate=2026/12/12\r\nScore=50\r\n[1]\r\nName=" + first +
                                 "\r\nDate=2025/06/07\r\nScore=42\r\n", 0), 0u) << text.substr(0, 120);
        HighScoreTable reread;
        ScoreFile again;
        reread.LoadHighScores(again);
        EXPECT_EQ(reread.HighScores, table.HighScores);
    }
}

}  // namespace
}  // namespace burrowbop
