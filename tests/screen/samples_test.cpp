// SPDX-License-Identifier: MIT
// The preview menu and the six previews, opened from the menu bar with scripted keys: their
// screens, and the screen put back byte for byte after each.
#include "screen/samples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "screen/menus.h"
#include "screen/openscr.h"
#include "screen/menu_bar_test.h"
#include "screen_dump.h"

using test::attr;
using test::kDown;
using test::kUp;
using test::times;
using test::expect_cells;
using test::utf8_row;

namespace {


// Compares characters and attributes alike, so a change of colour alone counts as a difference.
bool same_screen(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, kScreenBytes) == 0; }

// The preview menu uses the first two, for plain and highlighted entries; the two on blue belong
// to the previews.
const int kLightCyan = attr(LIGHTCYAN, BLACK);
const int kHighlight = attr(WHITE, GREEN);
const int kOnBlue = attr(WHITE, BLUE);
const int kRedOnBlue = attr(LIGHTRED, BLUE);

}  // namespace

// The scripts start at the menu bar, where S opens the preview menu. Frame i is the screen as key
// i was read, so frame 0 is the bar, frame 1 the menu just opened, and the effect of a key shows
// in the frame after it.
class SamplesTest : public test::MenuBarTest {};

TEST_F(SamplesTest, PreviewMenuScreen) {
    // The literal is split because D is a hex digit and would otherwise be read as part of the
    // escape before it.
    run("S\x1b" "D");
    const uint8_t* s = r->frame(1);
    const int bar = attr(LIGHTCYAN, LIGHTGRAY);
    expect_cells(s, 9, 20, "╓" + times("─", 38) + "╖", bar);
    expect_cells(s, 10, 20, "║" + std::string(8, ' '), bar);
    expect_cells(s, 10, 29, "Quoting Samples Menu", attr(BLUE, LIGHTGRAY));
    expect_cells(s, 10, 49, std::string(10, ' ') + "║", bar);
    expect_cells(s, 11, 20, "╟" + times("─", 38) + "╢", bar);
    expect_cells(s, 12, 20, "║" + std::string(38, ' ') + "║", kLightCyan);
    const char* const entries[] = {
        "   Double Vertical/Single Horizontal  ", "   Single Vertical/Double Horizontal  ",
        "   Double Vertical/Double Horizontal  ", "   Single Vertical/Single Horizontal  ",
        "            Computer Paper            ", "                Windows               ",
    };
    // Each entry is 38 characters wide, the full space between the borders at columns 20 and 59,
    // so the highlight has to reach both of them.
    for (int entry = 0; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        expect_cells(s, 13 + entry, 20, "║", kLightCyan);
        expect_cells(s, 13 + entry, 21, entries[entry], entry == 0 ? kHighlight : kLightCyan);
        expect_cells(s, 13 + entry, 59, "║", kLightCyan);
    }
    expect_cells(s, 19, 20, "║" + std::string(38, ' ') + "║", kLightCyan);
    expect_cells(s, 20, 20, "╙" + times("─", 12), kLightCyan);
    expect_cells(s, 20, 33, "[ Esc Exits ]", attr(YELLOW, BLACK));
    expect_cells(s, 20, 46, times("─", 13) + "╜", kLightCyan);
    // The shadow lies one row down and two columns right of the frame: columns 60 and 61 on rows
    // 10 to 20, then columns 22 to 61 on row 21.
    for (int row = 10; row <= 20; ++row) {
        SCOPED_TRACE(row);
        expect_cells(s, row, 60, "▓▓", attr(DARKGRAY, BLACK));
    }
    expect_cells(s, 21, 22, times("▓", 40), attr(DARKGRAY, BLACK));
    expect_cells(s, 21, 11, "[Q]", attr(WHITE, BLACK));
}

TEST_F(SamplesTest, EscPutsTheScreenBackByteForByte) {
    // Frames 2 to 5 are the screens at a, 1, the extended key and Esc. The extended key needs an
    // explicit length of 2, since its leading zero would end a C string.
    run("S" + kDown + "a1" + std::string("\0\x4B", 2) + "\x1b" + "D");
    const uint8_t* before = r->frame(0);
    const uint8_t* after = r->frame(r->frame_count() - 1);
    // Without this, the next check would also pass if S had opened nothing.
    EXPECT_FALSE(same_screen(before, r->frame(1)));
    EXPECT_TRUE(same_screen(before, after));
    EXPECT_EQ(r->frame_cursor(r->frame_count() - 1).shape, CursorShape::Hidden);
    // The ignored keys left the highlight where Down put it.
    for (size_t i = 2; i <= 5; ++i) EXPECT_TRUE(same_screen(r->frame(2), r->frame(i))) << "frame " << i;
}

TEST_F(SamplesTest, Previews) {
    struct Case {
        const char* name;
        std::string nav;  // keys that move the highlight to the preview
        int nav_keys;
        const char* corners[4];  // top-left, top-right, bottom-right, bottom-left
        const char* horizontal;
        const char* vertical;
        const char* title;
        // Titles are centred at 40 - length / 2: 37 characters start at 22, 18 at 31 and 11 at 35.
        int title_col;
        int shadow_color;
        // Column 7 for Computer Paper, whose left strip takes columns 4 to 6; the other previews
        // start at 6.
        int text_col;
        int label_col;
        const char* line1;
        const char* line2;
    };
    // The highlight starts on the first entry and wraps, so Up reaches Windows, the sixth, and Up
    // twice reaches Computer Paper, the fifth.
    const Case cases[] = {
        {"Double Vertical/Single Horizontal (Up wraps, Down wraps back)", kUp + kDown, 2,
         {"╓", "╖", "╜", "╙"}, "─", "║", "[ Double Vertical/Single Horizontal ]", 22, LIGHTGREEN, 6, 56,
         "This is Sample #1", "This is what Double Vertical/Single Horizontal will look like"},
        {"Single Vertical/Double Horizontal", kDown, 1, {"╒", "╕", "╛", "╘"}, "═", "│",
         "[ Single Vertical/Double Horizontal ]", 22, LIGHTBLUE, 6, 56, "This is Sample #2",
         "This is what Single Vertical/Double Horizontal will look like"},
        {"Double Vertical/Double Horizontal", kDown + kDown, 2, {"╔", "╗", "╝", "╚"}, "═", "║",
         "[ Double Vertical/Double Horizontal ]", 22, LIGHTCYAN, 6, 56, "This is Sample #3",
         "This is what Double Vertical/Double Horizontal will look like"},
        {"Single Vertical/Single Horizontal", kDown + kDown + kDown, 3, {"┌", "┐", "┘", "└"}, "─", "│",
         "[ Single Vertical/Single Horizontal ]", 22, LIGHTMAGENTA, 6, 56, "This is Sample #4",
         "This is what Single Vertical/Single Horizontal will look like"},
        {"Computer Paper", kUp + kUp, 2, {"┌", "┐", "┘", "└"}, "─", "│", "[ Computer Paper ]", 31, LIGHTGREEN, 7,
         54, "This is Sample #5", "This is what Computer Paper will look like"},
        {"Windows (Up wraps to it)", kUp, 1, {"╔", "╗", "╝", "╚"}, "═", "║", "[ Windows ]", 35, CYAN, 6, 56,
         "This is Sample #6", "This is what Windows will look like"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("S" + c.nav + "\rx\x1b" "D");
        // S is key 0 and the navigation keys follow, so Enter is key 1 + nav_keys. For Windows
        // that is 2: frame 2 is the menu with Windows highlighted, frame 3 the preview waiting for
        // x, frame 4 the menu again. nav_keys counts keys, not bytes, because an arrow takes two
        // bytes of script.
        const size_t enter = 1 + static_cast<size_t>(c.nav_keys);
        const uint8_t* s = r->frame(enter + 1);  // at the preview's wait

        expect_cells(s, 1, 1, std::string(80, ' '), kOnBlue);
        expect_cells(s, 2, 1, "┌", attr(LIGHTCYAN, BLUE));
        expect_cells(s, 2, c.title_col, c.title, attr(YELLOW, BLUE));
        expect_cells(s, 2, 80, "┐", attr(LIGHTCYAN, BLUE));
        expect_cells(s, 3, 1, "│", attr(LIGHTCYAN, BLUE));
        expect_cells(s, 17, 1, "└" + times("─", 78) + "┘", attr(LIGHTCYAN, BLUE));
        expect_cells(s, 4, 5, "On 04-23-96 Dale Brook wrote to Nora Whitfield", kOnBlue);

        // The sample's own frame spans columns 4 to 74 and rows 5 to 14, inside the message frame
        // on columns 1 to 80.
        expect_cells(s, 5, 4, c.corners[0], kRedOnBlue);
        expect_cells(s, 5, 40, c.horizontal, kRedOnBlue);
        expect_cells(s, 5, 74, c.corners[1], kRedOnBlue);
        expect_cells(s, 10, 4, c.vertical, kRedOnBlue);
        expect_cells(s, 14, 74, c.corners[2], kRedOnBlue);
        expect_cells(s, 14, 4, c.corners[3], kRedOnBlue);
        expect_cells(s, 14, 73, c.horizontal, kRedOnBlue);

        const int shade = attr(c.shadow_color, BLUE);
        // The lower shadow starts two columns in, at 6, and is as wide as the frame: 74 - 4 + 1 =
        // 71 cells, up to column 76. The right part begins on row 6, so row 5 stays blank beside
        // the corner.
        expect_cells(s, 15, 4, "  ", kOnBlue);
        expect_cells(s, 15, 6, times("▀", 71), shade);
        for (int row = 6; row <= 14; ++row) expect_cells(s, row, 75, "██", shade);
        expect_cells(s, 5, 75, "  ", kOnBlue);

        expect_cells(s, 7, c.text_col, c.line1, kOnBlue);
        expect_cells(s, 8, c.text_col, c.line2, kOnBlue);
        expect_cells(s, 9, c.text_col, "when you select this style.  The shadow is optional.  Just", kOnBlue);
        expect_cells(s, 10, c.text_col, "picture the style you want.  These samples here are being given",
                     kOnBlue);
        expect_cells(s, 11, c.text_col, "here with Shadow style #4.", kOnBlue);
        expect_cells(s, 14, c.label_col, "[ K-Tamro v2.2 ]", kOnBlue);
        expect_cells(s, 16, 26, "Press any key to continue...", attr(YELLOW + BLINK, BLUE));
        // The preview takes the whole screen, so nothing of the menu may remain below the message
        // frame.
        for (int row = 18; row <= 25; ++row) expect_cells(s, row, 1, std::string(80, ' '), kOnBlue);

        // The preview menu comes back as it was, highlight included.
        EXPECT_TRUE(same_screen(r->frame(enter), r->frame(enter + 2)));
    }
}

TEST_F(SamplesTest, DecorationsOfComputerPaperAndWindows) {
    struct Expected {
        int col;
        int row;
        std::string text;
        int attr;
    };
    struct Case {
        const char* name;
        std::string nav;
        int nav_keys;
        std::vector<Expected> cells;
    };
    std::vector<Expected> paper = {
        {6, 5, "┬", kRedOnBlue},  {72, 5, "┬", kRedOnBlue},  {6, 14, "┴", kRedOnBlue},
        {72, 14, "┴", kRedOnBlue}, {4, 5, "┌─┬", kRedOnBlue}, {72, 5, "┬─┐", kRedOnBlue},
    };
    // Rows 6 to 13 lie between the frame's top and bottom, and each has a hole strip at columns 4
    // to 6 and 72 to 74.
    for (int row = 6; row <= 13; ++row) {
        paper.push_back({4, row, "│o│", kRedOnBlue});
        paper.push_back({72, row, "│o│", kRedOnBlue});
    }
    // The bottom row adds up without gaps: 28 + 1 + 22 = 51 cells fill columns 5 to 55, the
    // 16-character label 56 to 71 and the border 72 to 74.
    std::vector<Expected> windows = {
        {4, 5, "╔═", kRedOnBlue},
        {6, 5, "[■]", attr(YELLOW, BLUE)},
        {70, 5, "[■]", attr(LIGHTGREEN, BLUE)},
        {73, 5, "═╗", kRedOnBlue},
        {74, 8, "▓", attr(WHITE, BLUE)},
        {4, 14, "╚", kRedOnBlue},
        {5, 14, times("░", 28) + "■" + times("░", 22), attr(LIGHTMAGENTA, BLUE)},
        {56, 14, "[ K-Tamro v2.2 ]", kOnBlue},
        {72, 14, "══╝", kRedOnBlue},
    };
    // Row 8 is left out because it holds the different shade listed above.
    for (int row : {6, 7, 9, 10, 11, 12, 13}) windows.push_back({74, row, "░", attr(LIGHTCYAN, BLUE)});
    const Case cases[] = {
        {"Computer Paper", kUp + kUp, 2, paper},
        {"Windows", kUp, 1, windows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("S" + c.nav + "\rx\x1b" "D");
        const uint8_t* s = r->frame(static_cast<size_t>(c.nav_keys) + 2);
        for (const Expected& cell : c.cells) {
            SCOPED_TRACE(testing::Message() << "column " << cell.col << " row " << cell.row);
            expect_cells(s, cell.row, cell.col, cell.text, cell.attr);
        }
    }
}

TEST_F(SamplesTest, SamePreviewTwiceAndTheHighlightStays) {
    // S, Down, Enter, x, Enter, y, Down, Esc, D
    run("S" + kDown + "\rx\ry" + kDown + "\x1b" "D");
    // By key number, the previews wait at 3 and 5, the menu at 2, 4, 6 and 7, and the bar at 0 and
    // 8.
    EXPECT_TRUE(same_screen(r->frame(3), r->frame(5))) << "the same preview";
    EXPECT_TRUE(same_screen(r->frame(2), r->frame(4))) << "menu after the first preview";
    EXPECT_TRUE(same_screen(r->frame(2), r->frame(6))) << "menu after the second preview";
    // Down at key 6 moves from the second entry to the third, so the second was still highlighted
    // after both previews.
    expect_cells(r->frame(7), 14, 21, "   Single Vertical/Double Horizontal  ", kLightCyan);
    expect_cells(r->frame(7), 15, 21, "   Double Vertical/Double Horizontal  ", kHighlight);
    EXPECT_TRUE(same_screen(r->frame(0), r->frame(8)));
}

TEST_F(SamplesTest, PreviewWaitTakesOneRead) {
    // An extended key ends the preview with its zero; its scan code (PgDn, 81 = "Q") is read by
    // the bar after Esc has left the preview menu, and opens the pick lists.
    run("S\r" + std::string("\0\x51", 2) + "\x1b\r\r");
    EXPECT_EQ(utf8_row(r->frame(2), 2, 22, 58), "[ Double Vertical/Single Horizontal ]");
    EXPECT_EQ(utf8_row(r->frame(4), 10, 33, 44), "Quoting Menu");
    EXPECT_EQ(chosen.frame, FrameStyle::DoubleVertical);
    EXPECT_EQ(chosen.shadow, ShadowStyle::Light);
}
