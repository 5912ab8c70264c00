/*
 * Splits the text once into line spans and never rewrites the original. Parse records each line's
 * span and hands it to ParseLine, which opens a Section for each header and appends each key line
 * to keys_, so the original keys of a section sit next to each other there. Sections are found
 * through an open-addressing hash table on their case-folded names. Write leaves text_ alone: it
 * records a changed line in replaced_, a new key line in addedText_ tied through insertedAfter_ to
 * the line it follows, and a new section in newSections_. Bytes joins everything once, and only
 * when some edit exists.
 */
#include "ProfileText.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "Cp936.h"

namespace burrowbop {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are never trail bytes, so trimming bytes from either end cannot
// split a double-byte character.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// In UTF-8 every byte of a multibyte character is above 0x7F, so walking it
// byte by byte never mistakes part of a character for '[', ']' or '='.
std::size_t CharLength(ProfileCharset charset, std::string_view text, std::size_t pos) {
    if (charset == ProfileCharset::Cp936) return Cp936CharLength(text, pos);
    // UTF-8 steps one byte at a time and, like Cp936CharLength, gives 0 at or past the end.
    return pos < text.size() ? 1 : 0;
}

std::size_t FindChar(ProfileCharset charset, std::string_view text, char wanted, std::size_t from = 0) {
    // Stepping by characters means a trail byte equal to wanted is never returned as a match.
    for (std::size_t pos = from; pos < text.size(); pos += CharLength(charset, text, pos))
        if (text[pos] == wanted) return pos;
    return std::string_view::npos;
}

// Lowers ASCII letters that stand alone; the trail byte of a double-byte
// character can be a letter and keeps its case.
std::string FoldCase(ProfileCharset charset, std::string_view text) {
    std::string folded(text);
    for (std::size_t pos = 0; pos < folded.size();) {
        std::size_t length = CharLength(charset, folded, pos);
        if (length == 1 && folded[pos] >= 'A' && folded[pos] <= 'Z') folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
        pos += length;
    }
    return folded;
}

bool EndsWithLoneLeadByte(ProfileCharset charset, std::string_view text) {
    if (charset != ProfileCharset::Cp936) return false;
    std::size_t last = 0;
    // The walk starts from the beginning, because only a forward scan can tell a trail byte from a
    // lead byte; last ends at the start of the final character.
    for (std::size_t pos = 0; pos < text.size(); pos += Cp936CharLength(text, pos)) last = pos;
    // A final one-byte lead byte would pair with the ']' of a header written for this name and
    // hide it.
    return !text.empty() && Cp936CharLength(text, last) == 1 && IsCp936LeadByte(static_cast<unsigned char>(text[last]));
}

enum class LineKind { Other, Header, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // raw text after '='
};

ParsedLine ParseLineText(ProfileCharset charset, std::string_view content) {
    std::string_view text = Trim(content);
    // Empty lines and comments come back as Other, which ParseLine ignores.
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') {
        std::size_t close = FindChar(charset, text, ']', 1);
        // A '[' without a closing ']' makes neither a header nor a key, even when the line holds
        // '='.
        if (close == std::string_view::npos) return {};
        // Text after ']' is ignored, so "[a] x" is the header of section a.
        return {LineKind::Header, Trim(text.substr(1, close - 1)), {}};
    }
    std::size_t equals = FindChar(charset, text, '=');
    if (equals == std::string_view::npos) return {};
    std::string_view key = Trim(text.substr(0, equals));
    // A line such as "=v" has no key and is ignored.
    if (key.empty()) return {};
    // The value keeps its blanks and quotes; ValueOf trims and unquotes it when it is read.
    return {LineKind::Key, key, text.substr(equals + 1)};
}

std::string_view ValueOf(std::string_view raw) {
    std::string_view value = Trim(raw);
    // Only a matching pair is stripped, and a lone quote character of size 1 is kept as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool NeedsQuotes(std::string_view value) {
    if (value.empty()) return false;
    if (IsBlank(value.front()) || IsBlank(value.back())) return true;
    // Mirrors ValueOf: quotes are added exactly when reading would otherwise trim or unquote the
    // value. A value that is itself in double quotes gets a second pair, and reading strips only
    // the outer one.
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// The explicit length 3 keeps the NUL in the set of bytes sought.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

void CheckName(ProfileCharset charset, std::string_view name, bool isSection) {
    // A name with blanks around it would come back trimmed, so its line could never be found
    // again.
    bool bad = name.empty() || Trim(name).size() != name.size() || HasLineBreakOrNul(name);
    if (isSection)
        bad = bad || FindChar(charset, name, ']') != std::string_view::npos || EndsWithLoneLeadByte(charset, name);
    else
        bad = bad || FindChar(charset, name, '=') != std::string_view::npos || name.front() == ';' || name.front() == '[';
    if (bad) throw std::invalid_argument("a profile " + std::string(isSection ? "section" : "key") + " cannot be named '" + std::string(name) + "'");
}

}  // namespace

ProfileText::ProfileText(std::string text, ProfileCharset charset) : text_(std::move(text)), charset_(charset) { Parse(); }

void ProfileText::Parse() {
    // Reserves at most one span per line-end byte plus one for a last line without a line end; CR
    // LF counts twice, which only reserves more.
    lines_.reserve(1 + static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n') +
                                                std::count(text_.begin(), text_.end(), '\r')));
    for (std::size_t pos = 0; pos < text_.size();) {
        std::size_t contentEnd = text_.find_first_of("\r\n", pos);
        if (contentEnd == std::string::npos) contentEnd = text_.size();
        std::size_t end = contentEnd;
        // CR LF is one line end of two bytes, while a lone CR or LF is one byte, so "a\r\rb" gives
        // three lines, the middle one empty.
        if (end < text_.size()) end += text_.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines_.push_back({pos, contentEnd, end});
        ParseLine(lines_.size() - 1);
        pos = end;
    }
}

void ProfileText::ParseLine(std::size_t index) {
    ParsedLine parsed = ParseLineText(charset_, LineText(index));
    if (parsed.kind == LineKind::Header) {
        AddSection(parsed.name, index);
    } else if (parsed.kind == LineKind::Key && !sections_.empty()) {
        Section& section = sections_.back();
        // Keys are pushed while their section is the newest, which keeps them contiguous from
        // firstKey; added is 0 and unused for a file line.
        keys_.push_back({FoldCase(charset_, parsed.name), index, 0});
        ++section.keyCount;
        // lastKey starts at the header line and follows each key line, so a new key lands after
        // the last key, or after the header of an empty section.
        section.lastKey = index;
    }
}

void ProfileText::AddSection(std::string_view name, std::size_t header) {
    std::string folded = FoldCase(charset_, name);
    // Storing the hash lets probing skip most string compares and lets regrowth reuse it without
    // rehashing.
    std::size_t hash = std::hash<std::string_view>{}(folded);
    // firstKey is the current end of keys_, where ParseLine will push this section's keys.
    sections_.push_back({std::move(folded), hash, header, header, keys_.size(), 0, {}, {}});
    IndexSections(sections_.size());
}

std::size_t ProfileText::SlotOf(std::string_view folded, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // Linear probing from hash & mask; the mask works because the size is always 16 doubled some
    // number of times. The loop ends because the table is kept at most half full, so an empty slot
    // always exists.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::size_t entry = slots_[slot];
        if (entry == 0) return slot;
        const Section& section = sections_[entry - 1];
        // A slot holding the same folded name ends the search, so a later duplicate finds the
        // first section and is not indexed.
        if (section.hash == hash && section.folded == folded) return slot;
    }
}

// Indexes the newest of the first count sections; on growth re-indexes all
// of them in file order, so that the first of two equal names stays.
void ProfileText::IndexSections(std::size_t count) {
    // Grows before the table would pass half full: with 16 slots and 8 names indexed, the ninth
    // grows it to 32. An empty table grows to 16 on the first call.
    if (2 * (indexed_ + 1) > slots_.size()) {
        slots_.assign(std::max<std::size_t>(16, 2 * slots_.size()), 0);
        indexed_ = 0;
        // Leaves out the newest section, which is indexed below, and re-inserts the rest in file
        // order so that each first duplicate takes its slot again.
        for (std::size_t index = 0; index + 1 < count; ++index) {
            std::size_t slot = SlotOf(sections_[index].folded, sections_[index].hash);
            if (slots_[slot] == 0) {
                slots_[slot] = index + 1;
                ++indexed_;
            }
        }
    }
    const Section& section = sections_[count - 1];
    std::size_t slot = SlotOf(section.folded, section.hash);
    // A duplicate name finds its slot taken and is neither indexed nor counted toward the load.
    if (slots_[slot] == 0) {
        slots_[slot] = count;
        ++indexed_;
    }
}

std::size_t ProfileText::FindSection(std::string_view name) const {
    // No section exists yet, and SlotOf needs a table that is not empty.
    if (slots_.empty()) return kAdded;
    std::string folded = FoldCase(charset_, name);
    std::size_t entry = slots_[SlotOf(folded, std::hash<std::string_view>{}(folded))];
    return entry == 0 ? kAdded : entry - 1;
}

std::string_view ProfileText::LineText(std::size_t index) const {
    // A replaced line is read from replaced_, so later reads and parses see the edit.
    auto found = replaced_.find(index);
    if (found != replaced_.end()) return found->second;
    const Span& span = lines_[index];
    return std::string_view(text_).substr(span.begin, span.contentEnd - span.begin);
}

std::string_view ProfileText::KeyText(const KeyEntry& key) const {
    return key.line == kAdded ? std::string_view(addedText_[key.added]) : LineText(key.line);
}

const ProfileText::KeyEntry* ProfileText::FindKey(const Section& section, std::string_view folded) const {
    // File keys are scanned before added ones, so the first of two equal keys wins.
    for (std::size_t index = section.firstKey; index < section.firstKey + section.keyCount; ++index)
        if (keys_[index].folded == folded) return &keys_[index];
    for (const KeyEntry& key : section.addedKeys)
        if (key.folded == folded) return &key;
    return nullptr;
}

std::optional<std::string> ProfileText::Read(std::string_view section, std::string_view key) const {
    std::size_t found = FindSection(section);
    if (found == kAdded) return std::nullopt;
    const KeyEntry* entry = FindKey(sections_[found], FoldCase(charset_, key));
    if (entry == nullptr) return std::nullopt;
    // The key line is parsed again rather than cached, so Read returns what the latest Write put
    // there.
    return std::string(ValueOf(ParseLineText(charset_, KeyText(*entry)).value));
}

std::string ProfileText::StoredValue(std::string_view value) {
    std::string stored(value);
    for (char& c : stored)
        if (c == '\r' || c == '\n' || c == '\0') c = '?';
    return stored;
}

std::size_t ProfileText::AddText(std::string text) {
    addedText_.push_back(std::move(text));
    return addedText_.size() - 1;
}

void ProfileText::AddKey(Section& section, std::string folded, std::string line) {
    std::size_t added = AddText(std::move(line));
    // With line set to kAdded, KeyText takes this key's text from addedText_.
    section.addedKeys.push_back({std::move(folded), kAdded, added});
    // Keys added to a section follow each other after its last original key.
    if (section.header == kAdded)
        section.addedLines.push_back(added);
    else
        insertedAfter_[section.lastKey].push_back(added);
}

void ProfileText::CheckNames(std::string_view section, std::string_view key, ProfileCharset charset) {
    CheckName(charset, section, true);
    CheckName(charset, key, false);
}

void ProfileText::Write(std::string_view section, std::string_view key, std::string_view value) {
    // The names are checked first, so a call that throws changes nothing.
    CheckNames(section, key, charset_);
    std::string stored = StoredValue(value);
    std::string encoded = NeedsQuotes(stored) ? '"' + stored + '"' : stored;
    std::size_t found = FindSection(section);
    if (found == kAdded) {
        // A header of kAdded makes AddKey put this section's key lines into its own addedLines
        // rather than after a file line.
        AddSection(section, kAdded);
        found = sections_.size() - 1;
        // The header is the first of the section's added lines and keeps the spelling given here;
        // only lookups use the folded name.
        sections_[found].addedLines.push_back(AddText('[' + std::string(section) + ']'));
        newSections_.push_back(found);
    }
    Section& target = sections_[found];
    std::string foldedKey = FoldCase(charset_, key);
    const KeyEntry* entry = FindKey(target, foldedKey);
    if (entry == nullptr) {
        AddKey(target, std::move(foldedKey), std::string(key) + '=' + encoded);
        return;
    }
    ParsedLine current = ParseLineText(charset_, KeyText(*entry));
    std::string_view currentValue = ValueOf(current.value);
    // Writing "a\nb" to a line that holds a?b changes nothing, because the stored form matches.
    if (currentValue == value || currentValue == stored) return;  // the line already says it
    std::string line = std::string(current.name) + '=' + encoded;  // the key keeps its spelling
    // An added key is rewritten inside addedText_, so it keeps its place; a file line is
    // overridden through replaced_, and Bytes still gives it its original line end.
    if (entry->line == kAdded)
        addedText_[entry->added] = std::move(line);
    else
        replaced_[entry->line] = std::move(line);
}

void ProfileText::AppendLines(std::string& out, const std::vector<std::size_t>& added) const {
    for (std::size_t index : added) {
        out += addedText_[index];
        out += "\r\n";
    }
}

std::string ProfileText::Bytes() const {
    // With no edit the original text, line ends included, comes back unchanged.
    if (replaced_.empty() && addedText_.empty()) return text_;
    std::string out;
    out.reserve(text_.size() + 64 * addedText_.size());
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        const Span& span = lines_[index];
        out += LineText(index);
        // The original line end is copied from text_, also for a replaced line.
        out.append(text_, span.contentEnd, span.end - span.contentEnd);
        auto inserted = insertedAfter_.find(index);
        if (inserted == insertedAfter_.end()) continue;
        if (span.end == span.contentEnd) out += "\r\n";  // the last line had no line end
        AppendLines(out, inserted->second);
    }
    for (std::size_t sectionIndex : newSections_) {
        // A new section starts on a line of its own, even when the text ended without a line end.
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
        AppendLines(out, sections_[sectionIndex].addedLines);
    }
    return out;
}

}  // namespace burrowbop
