#include "FileEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace burrowbop {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// The bytes of UTF-16 little-endian text, written out from a literal so that
// the expectation does not come from the code under test.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Bytes(std::u8string_view text) { return {text.begin(), text.end()}; }

TEST(FileEncoding, TheMarkTellsTheEncodingAndIsNotPartOfTheText) {
    const std::string utf8Text = Bytes(u8"[0]\r\nName=张三 😀\r\n");
    struct Case {
        const char* what;
        std::string bytes;
        FileEncoding encoding;
        std::string text;
    } cases[] = {
        {"no mark: code page 936", "[0]\r\nName=\xD5\xC5\r\n", FileEncoding::Cp936, "[0]\r\nName=\xD5\xC5\r\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + utf8Text, FileEncoding::Utf8, utf8Text},
        {"UTF-16LE mark", Utf16Le(u"\uFEFF[0]\r\nName=张三 😀\r\n"), FileEncoding::Utf16Le, utf8Text},
        {"only a UTF-8 mark", "\xEF\xBB\xBF", FileEncoding::Utf8, ""},
        {"only a UTF-16LE mark", "\xFF\xFE", FileEncoding::Utf16Le, ""},
        {"half a UTF-8 mark is code page 936 text", "\xEF\xBB[0]", FileEncoding::Cp936, "\xEF\xBB[0]"},
        {"a UTF-16 big-endian mark is not read as one", "\xFE\xFF\x00["s, FileEncoding::Cp936, "\xFE\xFF\x00["s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedFile file = DecodeFile(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding);
        EXPECT_EQ(file.text, c.text);
    }
}

TEST(FileEncoding, WritingBackGivesTheSameBytesForAnyFile) {
    const std::string cases[] = {
        "",
        "plain [0]\r\n\xD5\xC5\xC8\xFD",
        "\xEF\xBB\xBF" "bad UTF-8 \xC0\xAF \xED\xA0\x80 \xFF stays",
        Utf16Le(u"\uFEFF[0]\r\nName=😀"),
        "\xFF\xFE" "A\x00" "B"s,                                      // odd length: a last byte that is no unit
        Utf16Le(u"\uFEFF") + Utf16Le(u"a\xD800" "b"),                 // lone high surrogate
        Utf16Le(u"\uFEFF") + Utf16Le(u"\xDC00\xD800"),                // low before high: two lone ones
        Utf16Le(u"\uFEFF") + Utf16Le(u"x\xD83D"),                     // high surrogate at the very end
        Utf16Le(u"\uFEFF\uFEFF\0=\uFFFF"sv),                            // a second mark, NUL, a noncharacter
    };
    for (const std::string& bytes : cases) {
        DecodedFile file = DecodeFile(bytes);
        EXPECT_EQ(EncodeFile(file.text, file.encoding, file.oddByte), bytes) << testing::PrintToString(bytes);
    }
}

TEST(FileEncoding, TextWrittenWithoutAFileGetsTheMarkOfItsEncoding) {
    const std::string text = Bytes(u8"Name=李四");
    EXPECT_EQ(EncodeFile(text, FileEncoding::Cp936), text);
    EXPECT_EQ(EncodeFile(text, FileEncoding::Utf8), "\xEF\xBB\xBF" + text);
    EXPECT_EQ(EncodeFile(text, FileEncoding::Utf16Le), Utf16Le(u"\uFEFFName=李四"));
}

}  // namespace
}  // namespace burrowbop
