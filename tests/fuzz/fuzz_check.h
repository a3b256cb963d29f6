#pragma once

// A property that must hold for every input: when it fails, the fuzzer stops on this input and
// keeps it as the finding.

#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "Property violated: %s\n", property);
        std::abort();
    }
}
