// SPDX-License-Identifier: MIT
// Failures as values, and the one that is thrown: a path that does not fit.
#include "core/failure.h"

#include <cstdarg>
#include <cstdio>

Failure failure(Fail how, const char* fmt, ...) {
    Failure f;
    f.how = how;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(f.text, sizeof f.text, fmt, ap);
    va_end(ap);
    return f;
}

void path_too_long(const char* start, const char* rest, unsigned long limit) {
    throw PathTooLong{{1}, failure(Fail::Stderr, "Path too long (more than %lu characters): %s%s\n", limit, start, rest)};
}
