// SPDX-License-Identifier: MIT
// Line counts and strip-prefix removal for the adapters (take_initials is in the header).
#include "readers/strip.h"

#include <cstring>

int count_lines(const char* text) {
    int feeds = 0;
    const char* end = text + std::strlen(text);
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))));
         ++p)
        ++feeds;
    return feeds ? feeds + 1 : 0;
}

void strip_onward(char* text, const char* prefix) {
    std::size_t plen = std::strlen(prefix);
    if (plen == 0) return;
    // After a cut the text from the cut onward is the original rest, so one left-to-right
    // pass over the original gives the same result as cutting and searching on.
    char* out = text;
    const char* in = text;
    while (const char* hit = std::strstr(in, prefix)) {
        std::size_t gap = static_cast<std::size_t>(hit - in);
        std::memmove(out, in, gap);
        out += gap;
        in = hit + plen;
    }
    std::size_t rest = std::strlen(in);
    std::memmove(out, in, rest + 1);
}

void strip_restart(char* text, const char* prefix) {
    std::size_t plen = std::strlen(prefix);
    if (plen == 0) return;
    // The prefix has a fixed length, so the occurrence that starts first is also the one that
    // ends first: building the result like a stack and dropping the prefix whenever it forms
    // at the top removes exactly what the repeated search from the start removes.
    // Only a character equal to the prefix's last one can complete it.
    const char last = prefix[plen - 1];
    std::size_t top = 0;
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        text[top++] = c;
        if (c == last && top >= plen && std::memcmp(text + top - plen, prefix, plen - 1) == 0) top -= plen;
    }
    text[top] = '\0';
}
