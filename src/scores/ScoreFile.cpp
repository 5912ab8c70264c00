#include "ScoreFile.h"

#include <optional>

#include "AtomicFile.h"
#include "Cp936.h"
#include "HighScores.h"

namespace burrowbop {
namespace {

ProfileCharset CharsetOf(FileEncoding encoding) {
    return encoding == FileEncoding::Cp936 ? ProfileCharset::Cp936 : ProfileCharset::Utf8;
}

ProfileText Parse(DecodedFile file) { return ProfileText(std::move(file.text), CharsetOf(file.encoding)); }

// Code page 936 text as the file holds it, and back.
std::string ToFileText(std::string_view cp936, FileEncoding encoding) {
    return encoding == FileEncoding::Cp936 ? std::string(cp936) : Utf8FromCp936(cp936);
}

std::string FromFileText(std::string_view text, FileEncoding encoding) {
    return encoding == FileEncoding::Cp936 ? std::string(text) : Cp936FromUtf8(text);
}

// Applies one write of code page 936 text to text held in encoding; for a
// file in UTF-8 or UTF-16, unicode (when given) is the value's own text,
// with characters code page 936 lacks. A key that already reads as the value
// keeps its bytes, so that such characters survive a save that changes
// nothing.
void Apply(ProfileText& text, FileEncoding encoding, std::string_view section, std::string_view key,
           std::string_view value, std::string_view unicode) {
    if (encoding == FileEncoding::Cp936) return text.Write(section, key, value);
    std::string fileSection = ToFileText(section, encoding), fileKey = ToFileText(key, encoding);
    std::optional<std::string> current = text.Read(fileSection, fileKey);
    if (current && (unicode.empty() ? FromFileText(*current, encoding) == value : *current == unicode)) return;
    text.Write(fileSection, fileKey, unicode.empty() ? ToFileText(value, encoding) : std::string(unicode));
}

// The file may have another encoding when the write is flushed: a name must
// suit both, or Flush() would meet it too late.
void CheckNames(std::string_view section, std::string_view key) {
    for (FileEncoding encoding : {FileEncoding::Cp936, FileEncoding::Utf8})
        ProfileText::CheckNames(ToFileText(section, encoding), ToFileText(key, encoding), CharsetOf(encoding));
}

}  // namespace

ScoreFile::ScoreFile(std::string path) : path_(std::move(path)) {}

void ScoreFile::EnsureLoaded() {
    if (loaded_) return;
    std::string content;
    std::string reason;
    // A file that cannot be read reads as empty; Flush() will not replace it.
    if (FileAtPath(path_).Read(content, reason) == ReadOutcome::Failed) loadError_ = std::move(reason);
    DecodedFile file = DecodeFile(std::move(content));
    encoding_ = file.encoding;
    text_ = Parse(std::move(file));
    loaded_ = true;
}

std::optional<std::string> ScoreFile::ReadUnicode(std::string_view section, std::string_view key) {
    EnsureLoaded();
    if (encoding_ == FileEncoding::Cp936) return std::nullopt;
    return text_.Read(ToFileText(section, encoding_), ToFileText(key, encoding_));
}

FileEncoding ScoreFile::Encoding() {
    EnsureLoaded();
    return encoding_;
}

std::string ScoreFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) {
    EnsureLoaded();
    std::optional<std::string> value = text_.Read(ToFileText(section, encoding_), ToFileText(key, encoding_));
    if (!value) return std::string(defaultValue);
    std::string result = FromFileText(*value, encoding_);
    if (result.size() > kMaxValueBytes) result.resize(kMaxValueBytes);
    return result;
}

void ScoreFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                            std::string_view unicode) {
    EnsureLoaded();
    CheckNames(section, key);
    Apply(text_, encoding_, section, key, value, unicode);
    pending_.push_back({std::string(section), std::string(key), std::string(value), std::string(unicode)});
}

void ScoreFile::Flush() {
    if (pending_.empty()) return;
    std::string content;
    std::string reason;
    // What a file that could not be read holds is unknown: it is not replaced.
    // The file is replaced only if it is still the one read here.
    FileAtPath target(path_);
    ReadOutcome now = target.Read(content, reason);
    if (now == ReadOutcome::Failed) FailWrite(reason);
    if (now == ReadOutcome::Read && !loadError_.empty()) FailWrite(loadError_);
    DecodedFile file = DecodeFile(std::move(content));
    const FileEncoding encoding = file.encoding;
    const std::string oddByte = file.oddByte;
    ProfileText text = Parse(std::move(file));
    for (const Write& write : pending_) Apply(text, encoding, write.section, write.key, write.value, write.unicode);
    reason = target.Replace(EncodeFile(text.Bytes(), encoding, oddByte));
    if (!reason.empty()) FailWrite(reason);
    pending_.clear();  // the file now holds them; the copy in memory is the file
    loadError_.clear();
    encoding_ = encoding;
    text_ = std::move(text);
}

void ScoreFile::FailWrite(const std::string& reason) const { ThrowWriteError(path_, reason); }

}  // namespace burrowbop
