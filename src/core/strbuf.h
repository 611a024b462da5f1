// SPDX-License-Identifier: MIT
// Bounded copies into fixed-size character arrays.
#pragma once
#include <cstddef>
#include <cstring>

#include "core/failure.h"

// Copies at most n characters of src (stopping at its terminator) into dst, cut to dst's
// capacity, and terminates dst.
template <size_t N>
void str_copy_n(char (&dst)[N], const char* src, size_t n) {
    const size_t len = strnlen(src, n < N - 1 ? n : N - 1);
    std::memmove(dst, src, len);
    dst[len] = '\0';
}

// Copies src into dst, cut to dst's capacity.
template <size_t N>
void str_copy(char (&dst)[N], const char* src) {
    str_copy_n(dst, src, static_cast<size_t>(-1));
}

// Appends src to dst, cut to dst's capacity.
template <size_t N>
void str_cat(char (&dst)[N], const char* src) {
    size_t used = std::strlen(dst);
    size_t len = 0;
    while (used + len < N - 1 && src[len] != '\0') ++len;
    std::memmove(dst + used, src, len);
    dst[used + len] = '\0';
}

// Appends src to the path dst; a path that would not fit ends the run (never a silent cut).
template <size_t N>
void path_cat(char (&dst)[N], const char* src) {
    size_t used = std::strlen(dst);
    size_t len = std::strlen(src);
    if (used + len > N - 1) path_too_long(dst, src, N - 1);
    std::memcpy(dst + used, src, len + 1);
}

// Sets the path dst to src; a path that would not fit ends the run.
template <size_t N>
void path_copy(char (&dst)[N], const char* src) {
    if (std::strlen(src) > N - 1) path_too_long("", src, N - 1);
    std::memmove(dst, src, std::strlen(src) + 1);
}

// True when s contains part as a plain, case-sensitive substring.
inline bool contains(const char* s, const char* part) { return std::strstr(s, part) != nullptr; }
