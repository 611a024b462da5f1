// SPDX-License-Identifier: MIT
// String helpers: str_trim, substr, chk_upper.
#include "core/strings.h"

#include <cstring>


void str_trim(char* strg) {
    // An empty string starts i at -1, so the loop never runs.
    for (int i = static_cast<int>(std::strlen(strg)) - 1; i >= 0 && strg[i] == ' '; --i) strg[i] = '\0';
}

void substr(char* strg, int start, int length) {
    char work[81];
    int slen = static_cast<int>(std::strlen(strg));
    // A start past the end is clamped to the terminator, which leaves strg empty.
    if (start > slen) start = slen;
    if (length == 0) length = slen - start;
    int n = 0;
    // Stopping at 80 keeps work[80] free for the terminator.
    while (n < length && n < 80 && strg[start + n] != '\0') {
        work[n] = strg[start + n];
        ++n;
    }
    work[n] = '\0';
    std::memcpy(strg, work, static_cast<size_t>(n) + 1);
}

int chk_upper(int ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
    return ch;
}
