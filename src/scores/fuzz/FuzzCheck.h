// A property of the fuzz target that failed: libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace burrowbop::fuzz {

inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

}  // namespace burrowbop::fuzz
