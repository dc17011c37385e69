#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run at once with what broke, so that libFuzzer
// keeps the input and the unit tests that replay it fail.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
