// Properties of the top-ten table and the score file on disk, for the fuzz
// target: load and save through ScoreFile on a scratch file (with or without
// a byte-order mark, with lines added by someone else between load and save,
// with a leftover temporary file), the new-record check with its number
// conversion, and the insertion of a record (for a file in UTF-8 or UTF-16
// with a name holding characters code page 936 lacks, which the file keeps,
// also for the entries the record moves down).
#pragma once

#include <cstdint>
#include <string_view>

namespace burrowbop::fuzz {

struct TableInput {
    std::string_view file;  // the score file's bytes, after the mark
    int mark = 0;           // 0 none, 1 UTF-8, 2 UTF-16LE
    bool leftover = false;  // a killed save's temporary file lies beside it
    int32_t hitCount = 0;
    std::string_view name;  // of a new record, code page 936; for a marked file
                            // typed with a character that code page lacks
};

void CheckTableAndFile(const TableInput& input);

// StrToInt gives back what decimal and hexadecimal texts of n say, and
// fails only with ScoreError on any text.
void CheckNumberConversion(int32_t n, std::string_view text);

}  // namespace burrowbop::fuzz
