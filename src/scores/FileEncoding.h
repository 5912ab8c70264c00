// The encoding of a profile file, told by its byte-order mark. Editors that
// write a mark write UTF-8 (EF BB BF) or UTF-16 little-endian (FF FE); a file
// without a mark is code page 936. Reading strips the mark and gives the text
// in a form the profile parser can scan; writing puts it back, so that a file
// keeps its mark and its encoding byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace burrowbop {

enum class FileEncoding { Cp936, Utf8, Utf16Le };

struct DecodedFile {
    FileEncoding encoding = FileEncoding::Cp936;
    // Code page 936 bytes for a file without a mark; otherwise UTF-8 (for
    // UTF-16, lone surrogates are kept as three-byte sequences, so that no
    // code unit is lost).
    std::string text;
    // The odd last byte of a UTF-16 file, which is no code unit; kept as is.
    std::string oddByte;
};

DecodedFile DecodeFile(std::string bytes);

// The bytes of a file holding text in encoding, mark included. For UTF-16,
// oddByte goes back at the end. EncodeFile(DecodeFile(b)) == b for any b.
std::string EncodeFile(std::string_view text, FileEncoding encoding, std::string_view oddByte = {});

}  // namespace burrowbop
