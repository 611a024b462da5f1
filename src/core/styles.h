// SPDX-License-Identifier: MIT
// The frame and shadow styles of the quote header: one record each, read by the menus, the
// previews, both writers and the command line, and the characters they are drawn with.
#pragma once

#include "platform/dos_colours.h"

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

// The four line frame sets the screens draw with; the frame styles 1 to 4 use one each.
enum class LineSet { Double = 0, Single = 1, DoubleHorizontal = 2, DoubleVertical = 3 };

// The characters of a line set.
const FrameSet& frame_set(LineSet set);

// What a frame style adds to its line set.
enum class Decoration {
    None,           // the lines alone, and a blank line closing the body
    ComputerPaper,  // a sprocket strip inside each side
    Windows,        // control boxes on the top edge, scroll bars on the right and the bottom
};

// One frame style: everything the program knows of it.
struct FrameRecord {
    FrameStyle style;
    int number;                // the user's number: the preview's "Sample #n", the options' n
    const char* name;          // on the command line
    const char* menu_label;    // its entry in the Quoting menu
    const char* sample_label;  // its entry in the Quoting Samples menu
    const char* title;         // its preview's title, and "This is what <title> will look like"
    int preview_shadow;        // the colour of its preview's shadow
    LineSet lines;             // the line set it is drawn with
    int inner_width;           // the body width inside it: what the formatter fills
    Decoration decoration;
    ShadowStyle least_shadow;  // a lighter shadow chosen with it is raised to this one
};

// The frame styles in menu order, one a line.
inline constexpr FrameRecord kFrameRecords[kFrameStyles] = {
    {FrameStyle::DoubleVertical, 1, "double-vertical", "     Dbl Vert/Sgl Horiz     ", "   Double Vertical/Single Horizontal  ", "Double Vertical/Single Horizontal", LIGHTGREEN, LineSet::DoubleVertical, 71, Decoration::None, ShadowStyle::Light},
    {FrameStyle::DoubleHorizontal, 2, "double-horizontal", "     Sgl Vert/Dbl Horiz     ", "   Single Vertical/Double Horizontal  ", "Single Vertical/Double Horizontal", LIGHTBLUE, LineSet::DoubleHorizontal, 71, Decoration::None, ShadowStyle::Light},
    {FrameStyle::Double, 3, "double", "     Dbl Vert/Dbl Horiz     ", "   Double Vertical/Double Horizontal  ", "Double Vertical/Double Horizontal", LIGHTCYAN, LineSet::Double, 71, Decoration::None, ShadowStyle::Light},
    {FrameStyle::Single, 4, "single", "     Sgl Vert/Sgl Horiz     ", "   Single Vertical/Single Horizontal  ", "Single Vertical/Single Horizontal", LIGHTMAGENTA, LineSet::Single, 71, Decoration::None, ShadowStyle::Light},
    {FrameStyle::ComputerPaper, 5, "paper", "       Computer Paper       ", "            Computer Paper            ", "Computer Paper", LIGHTGREEN, LineSet::Single, 65, Decoration::ComputerPaper, ShadowStyle::Light},
    {FrameStyle::Windows, 6, "windows", "          Windows           ", "                Windows               ", "Windows", CYAN, LineSet::Double, 70, Decoration::Windows, ShadowStyle::Block},
};

// One shadow style.
struct ShadowRecord {
    ShadowStyle style;
    int number;              // the user's number: the Shadow menu's "#n", 0 for none
    const char* name;        // on the command line
    const char* menu_label;  // its entry in the Shadow menu
    const char* pair;        // its two characters: [0] beside the frame, [1] below it
};

// The shadow styles in menu order, one a line.
inline constexpr ShadowRecord kShadowRecords[kShadowStyles] = {
    {ShadowStyle::Light, 1, "light", "    Shadow style #1 - \xB0\xB0    ", "\xB0\xB0"},
    {ShadowStyle::Medium, 2, "medium", "    Shadow style #2 - \xB1\xB1    ", "\xB1\xB1"},
    {ShadowStyle::Dark, 3, "dark", "    Shadow style #3 - \xB2\xB2    ", "\xB2\xB2"},
    {ShadowStyle::Block, 4, "block", "    Shadow style #4 - \xDB\xDF    ", "\xDB\xDF"},
    {ShadowStyle::None, 0, "none", "        No Shadows          ", "  "},
};

constexpr bool records_in_menu_order() {
    for (int i = 0; i < kFrameStyles; ++i)
        if (static_cast<int>(kFrameRecords[i].style) != i) return false;
    for (int i = 0; i < kShadowStyles; ++i)
        if (static_cast<int>(kShadowRecords[i].style) != i) return false;
    return true;
}
static_assert(records_in_menu_order(), "each style's record stands at its menu position");

// The record of a style.
constexpr const FrameRecord& frame_record(FrameStyle style) { return kFrameRecords[static_cast<int>(style)]; }
constexpr const ShadowRecord& shadow_record(ShadowStyle style) { return kShadowRecords[static_cast<int>(style)]; }

// The line set a frame style is drawn with; Computer Paper (single) and Windows (double) add
// characters of their own to it.
constexpr LineSet line_set_of(FrameStyle style) { return frame_record(style).lines; }

// The two shadow characters of a shadow style: [0] beside the frame, [1] below it.
constexpr const char* shadow_pair(ShadowStyle style) { return shadow_record(style).pair; }

// A frame style and a shadow style, as the menus choose them.
struct Styles {
    FrameStyle frame = FrameStyle::Double;
    ShadowStyle shadow = ShadowStyle::None;
};

// The name a frame style or a shadow style goes by on the command line: "double-vertical",
// "double-horizontal", "double", "single", "paper", "windows"; "light", "medium", "dark",
// "block", "none".
constexpr const char* frame_style_name(FrameStyle style) { return frame_record(style).name; }
constexpr const char* shadow_style_name(ShadowStyle style) { return shadow_record(style).name; }

// The style a command-line word names: its number as the user sees it (frames 1 to 6 as the
// previews number them, shadows 1 to 4 as the Shadow menu does and 0 for none) or its name,
// in any case. False, with style unchanged, for any other word (a number out of range too).
bool frame_style_from_word(const char* word, FrameStyle& style);
bool shadow_style_from_word(const char* word, ShadowStyle& style);

// The shadow a frame is drawn with: one lighter than the frame's least shadow is raised to
// it (the Windows frame takes at least the block shadow); every other choice stays, none too.
constexpr ShadowStyle shadow_for_frame(FrameStyle frame, ShadowStyle shadow) {
    const ShadowStyle least = frame_record(frame).least_shadow;
    return static_cast<int>(shadow) < static_cast<int>(least) ? least : shadow;
}
