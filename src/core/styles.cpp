// The frame sets and shadow pairs, one entry a line.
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

}  // namespace

const FrameSet& frame_set(LineSet set) { return kFrameSets[static_cast<int>(set)]; }

LineSet line_set_of(FrameStyle style) { return kStyleSets[static_cast<int>(style)]; }

const char* shadow_pair(ShadowStyle style) { return kShadowPairs[static_cast<int>(style)]; }
