// SPDX-License-Identifier: MIT
// Helpers the adapters share: initials, line counts, strip-prefix removal.
#pragma once
#include <cstddef>
#include <cstring>

// Sets initials to the first character of name followed by the character just after name's
// first blank (none when name has no blank, or the blank ends it), cut to initials' capacity.
template <std::size_t N>
void take_initials(char (&initials)[N], const char* name) {
    static_assert(N > 0, "initials need room for the terminator");
    std::size_t n = 0;
    if (N > 1 && name[0] != '\0') {
        initials[n++] = name[0];
        const char* blank = std::strchr(name, ' ');
        if (blank && blank[1] != '\0' && n + 1 < N) initials[n++] = blank[1];
    }
    initials[n] = '\0';
}

// The number of line feeds in text plus one, or 0 when it holds none.
int count_lines(const char* text);

// Removes every occurrence of prefix from text, searching on from where each one was cut:
// an occurrence that a removal brings together is not removed (JJD>D> less JD> is JD>).
// An empty prefix removes nothing. Linear in the text's length; the text only shrinks.
void strip_onward(char* text, const char* prefix);

// Removes occurrences of prefix, each search starting again at the beginning of the text,
// until none is left: an occurrence that a removal brings together goes too (JJD>D> less
// JD> is empty). An empty prefix removes nothing. Linear in the text's length; the text only
// shrinks.
void strip_restart(char* text, const char* prefix);
