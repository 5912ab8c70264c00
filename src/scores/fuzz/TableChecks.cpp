#include "TableChecks.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Cp936.h"
#include "FileEncoding.h"
#include "FuzzCheck.h"
#include "HighScoreTable.h"
#include "ProfileText.h"

namespace burrowbop::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE"};
// Added by "another program" between load and save; the first line end
// belongs to the file's last line, so only what follows must stay together.
constexpr std::string_view kForeign = "\r\n; added meanwhile\r\n[fuzz-foreign]\r\nkept=1\r\n";
constexpr std::size_t kForeignLineEnd = 2;
constexpr std::string_view kLeftover = ".rat.ini.burrowbop-Fz0001.tmp";
constexpr std::string_view kDate = "2026/12/12";

// BURROWBOP_FUZZ_SCRATCH when set (tools/fuzz-scorefile makes one and
// removes it, since libFuzzer does not always end through exit()); otherwise
// a new directory on a memory file system when there is one, as every save
// syncs.
const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        if (const char* given = std::getenv("BURROWBOP_FUZZ_SCRATCH")) return fs::path(given);
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "burrowbop-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
        return fs::path(pattern);
    }();
    return dir;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

THighScores Load(const fs::path& path) {
    ScoreFile file(path.string());
    HighScoreTable table;
    table.LoadHighScores(file);
    return table.HighScores;
}

void Save(HighScoreTable& table, ScoreFile& file) {
    try {
        table.SaveHighScores(file);
    } catch (const ScoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Check(false, "a save in a writable directory succeeds");
    }
}

// A saved value reads back as itself when its key already held it, or else
// as its stored form passed through the file's encoding and cut again: in
// bytes for a code page 936 file, in whole characters for a marked one,
// which gives back the characters code page 936 lacks.
template <std::size_t N>
bool ReadsBack(const ShortString<N>& saved, const ShortString<N>& reread, bool marked) {
    if (reread == saved) return true;
    if (!marked) return reread == ShortString<N>(ProfileText::StoredValue(saved.View()));
    const std::string own = saved.Unicode().empty() ? Utf8FromCp936(saved.View()) : std::string(saved.Unicode());
    ShortString<N> expected;
    expected.AssignUtf8(ProfileText::StoredValue(own));
    return reread == expected;
}

bool ReadsBack(const THighScores& saved, const THighScores& reread, bool marked) {
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (!ReadsBack(saved[i].Name, reread[i].Name, marked) || !ReadsBack(saved[i].Date, reread[i].Date, marked) ||
            !ReadsBack(saved[i].Score, reread[i].Score, marked))
            return false;
    return true;
}

// The place hit earns by the rules, or nothing; fails when the scan meets a
// score that is no integer before it finds a place.
std::optional<int> ExpectedPlace(const THighScores& table, int32_t hit, bool& fails) {
    fails = false;
    if (hit == 0) return std::nullopt;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Score.View() == PlaceholderEntry().Score.View()) return static_cast<int>(i);
        try {
            if (hit > StrToInt(table[i].Score.View())) return static_cast<int>(i);
        } catch (const ScoreError&) {
            fails = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Characters code page 936 lacks, which a player may type for a file in
// UTF-8 or UTF-16.
constexpr std::string_view kForeignCharacters[] = {"\xF0\x9F\x98\x80", "\xC3\xAB", "\xF0\xA0\x80\x80", "\xE2\x98\x83"};

// The name as the field gives it: code page 936 bytes for a code page 936
// file; for a marked one, the input's text with a character the code page
// lacks before or after it, cut in whole characters.
ShortString<8> TypedName(const TableInput& input, bool marked) {
    ShortString<8> name;
    if (!marked) {
        name.Assign(input.name);
        return name;
    }
    const std::string_view foreign = kForeignCharacters[static_cast<uint32_t>(input.hitCount) % std::size(kForeignCharacters)];
    const std::string text = Utf8FromCp936(input.name);
    name.AssignUtf8(input.hitCount % 2 ? std::string(foreign) + text : text + std::string(foreign));
    return name;
}

void CheckNewRecord(HighScoreTable& table, const TableInput& input, bool marked) {
    const THighScores before = table.HighScores;
    bool fails = false;
    std::optional<int> place = ExpectedPlace(before, input.hitCount, fails);
    bool placed = false;
    try {
        placed = table.IsNewRecord(input.hitCount);
        Check(!fails, "a score that is no integer stops the new-record check");
    } catch (const ScoreError&) {
        Check(fails, "the new-record check fails only on a score that is no integer");
        return;
    }
    Check(placed == place.has_value() && (!placed || table.NewRecordIndex == *place), "a record goes to its place");
    if (!placed) return;
    const ShortString<8> name = TypedName(input, marked);
    table.EnterNewRecord(name, kDate, input.hitCount);
    const std::size_t at = static_cast<std::size_t>(*place);
    THighScoreEntry entry;
    entry.Name = name;
    entry.Date.Assign(kDate);
    entry.Score.Assign(std::to_string(input.hitCount));
    Check(table.HighScores[at] == entry, "the record is entered cut to its fields");
    // Moved whole, with the characters code page 936 lacks.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (i != at) Check(table.HighScores[i] == before[i < at ? i : i - 1], "the records below move down one place");
}

std::string InEncodingOf(FileEncoding encoding, std::string_view ascii) {
    if (encoding != FileEncoding::Utf16Le) return std::string(ascii);
    std::string units;
    for (char c : ascii) units += {c, '\0'};
    return units;
}

}  // namespace

void CheckTableAndFile(const TableInput& input) {
    const fs::path path = ScratchDir() / "rat.ini";
    const std::string original = std::string(kMarks[input.mark]) + std::string(input.file);
    const DecodedFile decoded = DecodeFile(original);
    Check(EncodeFile(decoded.text, decoded.encoding, decoded.oddByte) == original, "a file's bytes survive decoding");
    const bool marked = decoded.encoding != FileEncoding::Cp936;
    WriteBytes(path, original);

    ScoreFile file(path.string());
    HighScoreTable table;
    table.LoadHighScores(file);
    // Another program adds lines while the game runs (the file may have a
    // mark of its own).
    const bool addForeign = decoded.oddByte.empty();
    if (addForeign) WriteBytes(path, original + InEncodingOf(decoded.encoding, kForeign));
    if (input.leftover) WriteBytes(ScratchDir() / kLeftover, "killed halfway");
    CheckNewRecord(table, input, marked);
    Save(table, file);

    const DecodedFile saved = DecodeFile(ReadBytes(path));
    Check(saved.encoding == decoded.encoding, "a save keeps the file's mark and encoding");
    Check(!addForeign || saved.text.find(kForeign.substr(kForeignLineEnd)) != std::string::npos,
          "lines added meanwhile survive the save");
    Check(std::distance(fs::directory_iterator(ScratchDir()), fs::directory_iterator()) == 1,
          "a save leaves no temporary file, and clears a leftover");
    const THighScores reread = Load(path);
    Check(ReadsBack(table.HighScores, reread, marked), "a saved table reads back as saved");

    // What was read back is a fixed point: saving it changes nothing.
    ScoreFile again(path.string());
    HighScoreTable second;
    second.LoadHighScores(again);
    Save(second, again);
    Check(Load(path) == reread, "load, save and load again give the same table");
}

void CheckNumberConversion(int32_t n, std::string_view text) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%X", static_cast<uint32_t>(n));
    for (const std::string& written : {std::to_string(n), " \t" + std::to_string(n), std::string(hex)})
        Check(StrToInt(written) == n, "StrToInt reads back what a number's text says");
    try {
        (void)StrToInt(text);
    } catch (const ScoreError&) {
    }
}

}  // namespace burrowbop::fuzz
