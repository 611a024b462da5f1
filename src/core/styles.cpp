// SPDX-License-Identifier: MIT
// The frame sets, shadow pairs and the styles' command-line names, one entry a line.
#include "core/styles.h"

namespace {

constexpr FrameSet kFrameSets[] = {
    {'\xC9', '\xBB', '\xBC', '\xC8', '\xCD', '\xBA'},  // double lines: ╔ ╗ ╝ ╚ ═ ║
    {'\xDA', '\xBF', '\xD9', '\xC0', '\xC4', '\xB3'},  // single lines: ┌ ┐ ┘ └ ─ │
    {'\xD5', '\xB8', '\xBE', '\xD4', '\xCD', '\xB3'},  // double horizontal, single vertical: ╒ ╕ ╛ ╘ ═ │
    {'\xD6', '\xB7', '\xBD', '\xD3', '\xC4', '\xBA'},  // single horizontal, double vertical: ╓ ╖ ╜ ╙ ─ ║
};

constexpr LineSet kStyleSets[] = {
    LineSet::DoubleVertical,    // DoubleVertical
    LineSet::DoubleHorizontal,  // DoubleHorizontal
    LineSet::Double,            // Double
    LineSet::Single,            // Single
    LineSet::Single,            // ComputerPaper: single lines and its own sprocket strips
    LineSet::Double,            // Windows: double lines and its own control boxes
};

constexpr const char* kShadowPairs[] = {
    "\xB0\xB0",  // Light: ░░
    "\xB1\xB1",  // Medium: ▒▒
    "\xB2\xB2",  // Dark: ▓▓
    "\xDB\xDF",  // Block: █▀
    "  ",        // None
};

constexpr const char* kFrameNames[] = {
    "double-vertical",    // DoubleVertical
    "double-horizontal",  // DoubleHorizontal
    "double",             // Double
    "single",             // Single
    "paper",              // ComputerPaper
    "windows",            // Windows
};

constexpr const char* kShadowNames[] = {
    "light",   // Light
    "medium",  // Medium
    "dark",    // Dark
    "block",   // Block
    "none",    // None
};

static_assert(sizeof kFrameNames / sizeof kFrameNames[0] == kFrameStyles, "one name a frame style");
static_assert(sizeof kShadowNames / sizeof kShadowNames[0] == kShadowStyles, "one name a shadow style");

bool same_word(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (ca != *b) return false;
    }
    return *a == *b;
}

// The position of word in names, by its number or its name; -1 when it is neither.
template <int N>
int position_of(const char* word, const char* const (&names)[N]) {
    if (word[0] >= '0' && word[0] <= '9' && word[1] == '\0') return word[0] - '0' < N ? word[0] - '0' : -1;
    for (int i = 0; i < N; ++i)
        if (same_word(word, names[i])) return i;
    return -1;
}

}  // namespace

const FrameSet& frame_set(LineSet set) { return kFrameSets[static_cast<int>(set)]; }

LineSet line_set_of(FrameStyle style) { return kStyleSets[static_cast<int>(style)]; }

const char* shadow_pair(ShadowStyle style) { return kShadowPairs[static_cast<int>(style)]; }

const char* frame_style_name(FrameStyle style) { return kFrameNames[static_cast<int>(style)]; }

const char* shadow_style_name(ShadowStyle style) { return kShadowNames[static_cast<int>(style)]; }

bool frame_style_from_word(const char* word, FrameStyle& style) {
    const int n = position_of(word, kFrameNames);
    if (n >= 0) style = static_cast<FrameStyle>(n);
    return n >= 0;
}

bool shadow_style_from_word(const char* word, ShadowStyle& style) {
    const int n = position_of(word, kShadowNames);
    if (n >= 0) style = static_cast<ShadowStyle>(n);
    return n >= 0;
}

ShadowStyle shadow_for_frame(FrameStyle frame, ShadowStyle shadow) {
    if (frame == FrameStyle::Windows && static_cast<int>(shadow) < static_cast<int>(ShadowStyle::Block))
        return ShadowStyle::Block;
    return shadow;
}
