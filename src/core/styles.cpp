// SPDX-License-Identifier: MIT
// The line frame sets, one entry a line, and the styles' command-line words.
#include "core/styles.h"

namespace {

constexpr FrameSet kFrameSets[] = {
    {'\xC9', '\xBB', '\xBC', '\xC8', '\xCD', '\xBA'},  // double lines: ╔ ╗ ╝ ╚ ═ ║
    {'\xDA', '\xBF', '\xD9', '\xC0', '\xC4', '\xB3'},  // single lines: ┌ ┐ ┘ └ ─ │
    {'\xD5', '\xB8', '\xBE', '\xD4', '\xCD', '\xB3'},  // double horizontal, single vertical: ╒ ╕ ╛ ╘ ═ │
    {'\xD6', '\xB7', '\xBD', '\xD3', '\xC4', '\xBA'},  // single horizontal, double vertical: ╓ ╖ ╜ ╙ ─ ║
};

bool same_word(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (ca != *b) return false;
    }
    return *a == *b;
}

// The menu position of the record word names by its number (one digit) or its name; -1 when
// it names none.
template <class Record, int N>
int position_of(const char* word, const Record (&records)[N]) {
    const bool digit = word[0] >= '0' && word[0] <= '9' && word[1] == '\0';
    for (int i = 0; i < N; ++i)
        if (digit ? records[i].number == word[0] - '0' : same_word(word, records[i].name)) return i;
    return -1;
}

}  // namespace

const FrameSet& frame_set(LineSet set) { return kFrameSets[static_cast<int>(set)]; }

bool frame_style_from_word(const char* word, FrameStyle& style) {
    const int n = position_of(word, kFrameRecords);
    if (n >= 0) style = static_cast<FrameStyle>(n);
    return n >= 0;
}

bool shadow_style_from_word(const char* word, ShadowStyle& style) {
    const int n = position_of(word, kShadowRecords);
    if (n >= 0) style = static_cast<ShadowStyle>(n);
    return n >= 0;
}
