// The top-ten table, its score file and the new-record rules.
// (Interface for the shell; the scores sources implement it.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Cp936.h"

namespace burrowbop {

// An error the player is shown in a message box; what() is the text
// without the closing full stop, e.g. "'ab' is not a valid integer value".
class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws the ScoreError of a file that could not be written:
// "Unable to write to <path>: <reason>".
[[noreturn]] inline void ThrowWriteError(const std::string& path, const std::string& reason) {
    throw ScoreError("Unable to write to " + path + ": " + reason);
}

// A length-prefixed field of at most N bytes of code page 936 text.
// Assigning cuts to the first N bytes, whatever characters they split.
//
// A value of a file in UTF-8 or UTF-16 may hold characters code page 936
// lacks: such a value keeps its own text too (Unicode()), which the file gets
// back wherever the entry goes, while the bytes hold '?' for them.
template <std::size_t N>
class ShortString {
public:
    ShortString() = default;
    ShortString(std::string_view text) { Assign(text); }  // NOLINT: cutting assignment
    void Assign(std::string_view text) {
        length_ = static_cast<uint8_t>(text.size() < N ? text.size() : N);
        for (std::size_t i = 0; i < length_; ++i) bytes_[i] = text[i];
        unicode_.clear();
    }
    // Text in UTF-8, cut to whole characters of at most N in width (each
    // counted at its code page 936 length, 2 for one that code page lacks;
    // never half a character). The bytes are its code page 936 form; the
    // text itself is kept when that form does not give it back.
    void AssignUtf8(std::string_view utf8) {
        const std::string_view cut = CutUtf8ToWidth(utf8, N);
        const std::string bytes = Cp936FromUtf8(cut);
        Assign(bytes);
        if (Utf8FromCp936(bytes) != cut) unicode_ = cut;
    }
    std::string_view View() const { return {bytes_.data(), length_}; }
    std::string Str() const { return std::string(View()); }
    // The value's own text in UTF-8 when code page 936 cannot hold it, else empty.
    std::string_view Unicode() const { return unicode_; }
    static constexpr std::size_t Capacity = N;
    friend bool operator==(const ShortString& a, const ShortString& b) {
        return a.View() == b.View() && a.unicode_ == b.unicode_;
    }

private:
    uint8_t length_ = 0;
    std::array<char, N> bytes_{};
    std::string unicode_;
};

struct THighScoreEntry {
    ShortString<8> Name;
    ShortString<10> Date;
    ShortString<2> Score;
    friend bool operator==(const THighScoreEntry&, const THighScoreEntry&) = default;
};

using THighScores = std::array<THighScoreEntry, 10>;

}  // namespace burrowbop
