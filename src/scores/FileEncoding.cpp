/*
 * Turns the raw bytes of a profile file into text the parser can scan, and turns that text back
 * into the same bytes. DecodeFile looks for a UTF-8 or UTF-16 little-endian mark and strips it;
 * for UTF-16 it converts the code units to UTF-8 through Utf8FromUtf16Le. EncodeFile puts the mark
 * back and, for UTF-16, converts through Utf16LeFromUtf8. The round trip is exact because both
 * converters let lone surrogates through as three-byte forms: AppendUtf8 writes them and
 * NextCodePoint accepts them. A file without a mark passes through unchanged in both directions,
 * as code page 936 bytes.
 */
#include "FileEncoding.h"

namespace burrowbop {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-8, but a surrogate code point gets its three-byte form too.
void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&](unsigned value) { out += static_cast<char>(value); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6)), put(0x80 | (cp & 0x3F));
    } else if (cp < kFirstSupplementary) {
        // Surrogate units 0xD800 to 0xDFFF fall here and get a three-byte form, e.g. 0xD800 gives
        // ED A0 80.
        put(0xE0 | (cp >> 12)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    } else {
        // Only a joined surrogate pair reaches here, so cp is at most 0x10FFFF and the lead byte
        // stays within F0 to F4.
        put(0xF0 | (cp >> 18)), put(0x80 | ((cp >> 12) & 0x3F)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    }
}

std::string Utf8FromUtf16Le(std::string_view bytes) {
    auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::string out;
    out.reserve(bytes.size());
    // Steps by whole code units; i + 1 < size keeps both bytes in range, and DecodeFile has
    // already set aside an odd last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        // A high surrogate joins the next unit only when that unit is a low surrogate; otherwise
        // each is written alone. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            unit = kFirstSupplementary + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// Decodes the sequence at the start of text (surrogates included) into cp;
// returns its length, or 0 when it is no well-formed sequence.
std::size_t NextCodePoint(std::string_view text, char32_t& cp) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned first = byte(0);
    // C0, C1, F5 to FF and a lone continuation byte (80 to BF) get length 0.
    std::size_t length = first < 0x80 ? 1 : first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
                       : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
    if (length == 0 || length > text.size()) return 0;
    // 0x7F >> length keeps the payload bits of the lead byte: 5 for length 2, 4 for length 3, 3
    // for length 4.
    cp = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms, e.g. E0 80 80 decodes to 0, below 0x800, and values past U+10FFFF
    // such as F4 90 80 80; surrogates pass.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, kFirstSupplementary};
    return cp < kSmallest[length] || cp > kLastCodePoint ? 0 : length;
}

std::string Utf16LeFromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](char32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    while (!text.empty()) {
        char32_t cp = kReplacement;
        std::size_t length = NextCodePoint(text, cp);
        if (length == 0) cp = kReplacement;  // bytes that no decoding gave; never from DecodeFile
        // An undecodable byte is dropped alone, so decoding is tried again from the byte after it.
        text.remove_prefix(length == 0 ? 1 : length);
        // Every value below 0x10000, surrogates included, becomes one unit, which restores a lone
        // surrogate that AppendUtf8 wrote.
        if (cp < kFirstSupplementary) {
            put(cp);
        } else {
            put(0xD800 + ((cp - kFirstSupplementary) >> 10));
            put(0xDC00 + ((cp - kFirstSupplementary) & 0x3FF));
        }
    }
    return out;
}

}  // namespace

DecodedFile DecodeFile(std::string bytes) {
    DecodedFile file;
    std::string_view view(bytes);
    if (view.starts_with(kUtf8Mark)) {
        file.encoding = FileEncoding::Utf8;
        bytes.erase(0, kUtf8Mark.size());
        file.text = std::move(bytes);
    } else if (view.starts_with(kUtf16LeMark)) {
        file.encoding = FileEncoding::Utf16Le;
        view.remove_prefix(kUtf16LeMark.size());
        // An odd byte count leaves one byte that is no unit; it is kept apart and left out of the
        // conversion, so that EncodeFile can append it again.
        if (view.size() % 2 != 0) file.oddByte = std::string(1, view.back());
        file.text = Utf8FromUtf16Le(view.substr(0, view.size() - file.oddByte.size()));
    } else {
        // Without a mark the bytes stay as code page 936, and the encoding keeps its Cp936
        // default.
        file.text = std::move(bytes);
    }
    return file;
}

std::string EncodeFile(std::string_view text, FileEncoding encoding, std::string_view oddByte) {
    switch (encoding) {
        case FileEncoding::Utf8: {
            std::string out;
            out.reserve(kUtf8Mark.size() + text.size());
            return out.append(kUtf8Mark).append(text);
        }
        case FileEncoding::Utf16Le:
            return std::string(kUtf16LeMark) + Utf16LeFromUtf8(text) + std::string(oddByte);
        // Cp936 leaves the switch and returns the text unchanged, with no mark.
        case FileEncoding::Cp936:
            break;
    }
    return std::string(text);
}

}  // namespace burrowbop
