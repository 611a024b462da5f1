// SPDX-License-Identifier: MIT
// The frame and shadow styles of the quote header, and the characters they are drawn with.
#pragma once

// Frame styles in menu order; the values are the menu positions and what a run keeps.
enum class FrameStyle {
    DoubleVertical = 0,   // double vertical, single horizontal lines
    DoubleHorizontal = 1, // single vertical, double horizontal lines
    Double = 2,           // double lines all round (the default)
    Single = 3,           // single lines all round
    ComputerPaper = 4,    // sprocket strips on both sides
    Windows = 5,          // a window with its control boxes and scroll bars
};
constexpr int kFrameStyles = 6;

// Shadow styles in menu order.
enum class ShadowStyle {
    Light = 0,   // light shade
    Medium = 1,  // medium shade
    Dark = 2,    // dark shade
    Block = 3,   // full block beside, upper half block below
    None = 4,    // the default
};
constexpr int kShadowStyles = 5;

// The style a menu position or a kept number stands for; out-of-range values are not styles.
constexpr bool is_frame_style(int n) { return n >= 0 && n < kFrameStyles; }
constexpr bool is_shadow_style(int n) { return n >= 0 && n < kShadowStyles; }

// The six characters of a line frame, as the frame sets list them.
struct FrameSet {
    char top_left, top_right, bottom_right, bottom_left, horizontal, vertical;
};

// The four line frame sets the screens draw with; the frame styles 0 to 3 use one each.
enum class LineSet { Double = 0, Single = 1, DoubleHorizontal = 2, DoubleVertical = 3 };

// The characters of a line set.
const FrameSet& frame_set(LineSet set);

// The line set a frame style is drawn with; Computer Paper (single) and Windows (double) add
// characters of their own to it.
LineSet line_set_of(FrameStyle style);

// The two shadow characters of a shadow style: [0] beside the frame, [1] below it.
const char* shadow_pair(ShadowStyle style);

// A frame style and a shadow style, as the menus choose them.
struct Styles {
    FrameStyle frame = FrameStyle::Double;
    ShadowStyle shadow = ShadowStyle::None;
};

// The name a frame style or a shadow style goes by on the command line: "double-vertical",
// "double-horizontal", "double", "single", "paper", "windows"; "light", "medium", "dark",
// "block", "none".
const char* frame_style_name(FrameStyle style);
const char* shadow_style_name(ShadowStyle style);

// The style a command-line word names: its number (as the menus count, from 0) or its name,
// in any case. False, with style unchanged, for any other word (a number out of range too).
bool frame_style_from_word(const char* word, FrameStyle& style);
bool shadow_style_from_word(const char* word, ShadowStyle& style);

// The shadow a frame is drawn with: the Windows frame takes at least the block shadow, so a
// lighter one is raised to it; every other choice stays.
ShadowStyle shadow_for_frame(FrameStyle frame, ShadowStyle shadow);
