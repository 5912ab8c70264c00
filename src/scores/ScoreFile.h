// The score file: a profile file on disk, read and written by section, key
// and value like the Windows profile functions, through ProfileText.
//
// Values come and go in code page 936. A file that starts with a byte-order
// mark (UTF-8 or UTF-16 little-endian) is read past the mark, its values are
// converted, and it keeps its mark and encoding when written; a file without
// one is code page 936 and is written byte for byte as edited.
//
// Reading: constructing touches no disk. The first read or write loads the
// whole file once into memory, and reads are answered from that copy.
//
// Writing: writes are remembered and also shown to later reads. Flush() reads
// the file as it is at that moment, applies only the writes made since the
// last flush, and replaces it in one go: to a temporary file in the same
// directory, synced, then renamed over the file (over the target of a
// symbolic link, which stays a link), keeping the file's permissions
// (AtomicFile.h: only the file read is replaced, and links are followed as
// the kernel's protected_symlinks rule allows). So a save never leaves a
// half-written file, and whatever another program or the player put into the
// file meanwhile stays, except for the keys written here.
// Two copies of the game sharing the file each write their own thirty keys;
// the one that flushes last decides those.
//
// A file that exists but cannot be read (no permission, a directory) is not
// replaced: its content is unknown and would be lost. Nor is a file that
// could not be read at the load, even once it can: the writes were made from
// defaults and would overwrite what it holds. A file with no write
// permission is not replaced either, even for root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileEncoding.h"
#include "ProfileText.h"

namespace burrowbop {

class ScoreFile {
public:
    static constexpr std::string_view kDefaultPath = "./rat.ini";
    static constexpr std::size_t kMaxValueBytes = 2047;  // what a 2048-byte buffer receives

    explicit ScoreFile(std::string path = std::string(kDefaultPath));
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;

    // The value (its first 2047 bytes), or defaultValue when the file, the
    // section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue);

    // For a file in UTF-8 or UTF-16: the value as the file's text, in UTF-8,
    // with the characters code page 936 lacks; nothing for a code page 936
    // file or a missing key.
    std::optional<std::string> ReadUnicode(std::string_view section, std::string_view key);

    // The encoding of the file as last read.
    FileEncoding Encoding();

    // Remembers the write for the next Flush(). For a file in UTF-8 or
    // UTF-16, unicode, when not empty, is written instead of value: the
    // value's own text in UTF-8 (ShortString::Unicode()).
    void WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view unicode = {});

    // Applies the writes made since the last flush to the file as it is now.
    // Throws ScoreError "Unable to write to <path>: <reason>"; the file on
    // disk is then unchanged and a later Flush() can try again.
    void Flush();

    const std::string& Path() const { return path_; }

private:
    struct Write {
        std::string section, key, value;  // code page 936
        std::string unicode;              // UTF-8, or empty
    };

    void EnsureLoaded();
    [[noreturn]] void FailWrite(const std::string& reason) const;

    std::string path_;
    bool loaded_ = false;
    std::string loadError_;  // why a file that exists could not be read at the load
    FileEncoding encoding_ = FileEncoding::Cp936;
    ProfileText text_;  // the file as last read or written, with the writes since
    std::vector<Write> pending_;
};

}  // namespace burrowbop
