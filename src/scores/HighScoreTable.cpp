/*
 * Implements the table: LoadHighScores resets every place to the placeholder and reads thirty
 * values, and SaveHighScores writes them back in the same order and then flushes. IsNewRecord
 * finds a place and stores it in NewRecordIndex, which EnterNewRecord then fills, so a meaningful
 * insertion needs IsNewRecord to have answered yes first. StrToInt parses the score text held in
 * each entry and throws ScoreError through NotAnInteger for anything else.
 */
#include "HighScoreTable.h"

#include <limits>
#include <optional>

namespace burrowbop {
namespace {

constexpr std::string_view kNameKey = "Name";
constexpr std::string_view kDateKey = "Date";
constexpr std::string_view kScoreKey = "Score";
constexpr std::string_view kPlaceholderName = "--------";
constexpr std::string_view kPlaceholderDate = "----/--/--";
constexpr std::string_view kPlaceholderScore = "--";
// Ten, taken from the array type so that every loop follows THighScores.
constexpr int32_t kPlaces = static_cast<int32_t>(std::tuple_size_v<THighScores>);

// A non-digit maps to 99, which fails every base; 'a' gives 10, a digit in base 16 but -1 in base
// 10.
int DigitValue(char c, int base) {
    int value = c >= '0' && c <= '9' ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    return value < base ? value : -1;
}

[[noreturn]] void NotAnInteger(std::string_view text) {
    throw ScoreError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

THighScoreEntry PlaceholderEntry() {
    return {kPlaceholderName, kPlaceholderDate, kPlaceholderScore};
}

int32_t StrToInt(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    // The sign is noted before it is stripped; "-$10" parses as -16.
    bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    int base = 10;
    if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    // A sign or prefix with no digit after it, such as "-" or "$", is no integer.
    if (rest.empty()) NotAnInteger(text);
    // Hexadecimal takes all 32 bits ($FFFFFFFF is -1); decimal keeps the range.
    const int64_t limit = base == 16 ? 0xFFFFFFFFLL : int64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
    // int64_t holds the running value, and the limit check after each digit stops it long before
    // it could overflow.
    int64_t value = 0;
    for (char c : rest) {
        int digit = DigitValue(c, base);
        if (digit < 0) NotAnInteger(text);
        value = value * base + digit;
        // In decimal, "2147483648" passes only with a minus sign, giving the smallest int32_t; in
        // hexadecimal, "$100000000" fails.
        if (value > limit) NotAnInteger(text);
    }
    // Reinterprets the 32 bits as signed, so $FFFFFFFF becomes -1; a minus sign then negates that,
    // so "-$FFFFFFFF" is 1.
    if (base == 16) value = static_cast<int32_t>(static_cast<uint32_t>(value));
    return static_cast<int32_t>(negative ? -value : value);
}

HighScoreTable::HighScoreTable() { HighScores.fill(PlaceholderEntry()); }

namespace {

// A value of a file in UTF-8 or UTF-16 is cut in whole characters and keeps
// what code page 936 lacks; one of a code page 936 file is cut in bytes.
template <std::size_t N>
void LoadField(ScoreFile& file, const std::string& section, std::string_view key, std::string_view placeholder,
               ShortString<N>& field) {
    // When ReadUnicode yields text, AssignUtf8 cuts it in whole characters; otherwise Assign cuts
    // ReadString's bytes, or the placeholder when the value is missing.
    if (std::optional<std::string> text = file.ReadUnicode(section, key))
        field.AssignUtf8(*text);
    else
        field.Assign(file.ReadString(section, key, placeholder));
}

template <std::size_t N>
void SaveField(ScoreFile& file, const std::string& section, std::string_view key, const ShortString<N>& field) {
    // The value's own UTF-8 text goes along with its bytes and is empty when the bytes already
    // hold the value.
    file.WriteString(section, key, field.View(), field.Unicode());
}

}  // namespace

void HighScoreTable::LoadHighScores(ScoreFile& file) {
    HighScores.fill(PlaceholderEntry());
    for (int32_t i = 0; i < kPlaces; ++i) {
        // Sections are named "0" to "9", with place 0 holding the best score.
        std::string section = std::to_string(i);
        THighScoreEntry& entry = HighScores[static_cast<std::size_t>(i)];
        LoadField(file, section, kNameKey, kPlaceholderName, entry.Name);
        LoadField(file, section, kDateKey, kPlaceholderDate, entry.Date);
        LoadField(file, section, kScoreKey, kPlaceholderScore, entry.Score);
    }
}

void HighScoreTable::SaveHighScores(ScoreFile& file) {
    for (int32_t i = 0; i < kPlaces; ++i) {
        std::string section = std::to_string(i);
        const THighScoreEntry& entry = HighScores[static_cast<std::size_t>(i)];
        SaveField(file, section, kNameKey, entry.Name);
        SaveField(file, section, kDateKey, entry.Date);
        SaveField(file, section, kScoreKey, entry.Score);
    }
    file.Flush();
}

bool HighScoreTable::IsNewRecord(int32_t hitCount) {
    if (hitCount == 0) return false;  // a game with no hit never enters the table
    for (int32_t i = 0; i < kPlaces; ++i) {
        std::string_view score = HighScores[static_cast<std::size_t>(i)].Score.View();
        // The placeholder test comes first because StrToInt throws on "--"; otherwise the first
        // strictly lower score is the place, so a tie goes below it. Example: scores 12, 9, 9, --
        // and hitCount 9 give index 3.
        if (score == kPlaceholderScore || hitCount > StrToInt(score)) {
            NewRecordIndex = i;
            return true;
        }
    }
    // Every place holds a score of at least hitCount, so NewRecordIndex is left as it was.
    return false;
}

void HighScoreTable::EnterNewRecord(std::string_view name, std::string_view date, int32_t hitCount) {
    // The name is cut to its first 8 bytes here, whatever character that splits.
    EnterNewRecord(ShortString<8>(name), date, hitCount);
}

void HighScoreTable::EnterNewRecord(const ShortString<8>& name, std::string_view date, int32_t hitCount) {
    if (NewRecordIndex < 0 || NewRecordIndex >= kPlaces) return;
    // Copies from the bottom up, so no entry is overwritten before it has moved; the entry in the
    // last place is lost.
    for (int32_t i = kPlaces - 1; i > NewRecordIndex; --i)
        HighScores[static_cast<std::size_t>(i)] = HighScores[static_cast<std::size_t>(i - 1)];
    THighScoreEntry& entry = HighScores[static_cast<std::size_t>(NewRecordIndex)];
    // Copying the name keeps its Unicode text, so a name typed for a UTF-8 or UTF-16 file is saved
    // in full.
    entry.Name = name;
    // date goes through ShortString's converting constructor, which cuts it to 10 bytes and clears
    // any Unicode text.
    entry.Date = date;
    entry.Score.Assign(std::to_string(hitCount));
}

}  // namespace burrowbop
