// SPDX-License-Identifier: MIT
// String helpers every stage shares: trailing-blank removal, in-place substrings, upper case.
#pragma once

// Removes trailing blanks (code 32 only), overwriting each with a zero byte.
void str_trim(char* strg);

// Keeps `length` characters of strg from index `start` (length 0: through the end), in place.
// The result holds at most 80 characters; start must not lie beyond the end of the string.
void substr(char* strg, int start, int length);

// Upper-cases a to z; everything else is returned unchanged.
int chk_upper(int ch);

// The length of a zero-terminated text, usable in constant expressions.
constexpr int text_len(const char* s) {
    int n = 0;
    while (s[n] != '\0') ++n;
    return n;
}
