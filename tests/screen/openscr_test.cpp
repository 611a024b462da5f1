// SPDX-License-Identifier: MIT
// The opening screen: the scrolled outer frame, bands, pattern, panels, shadows, the logo's
// shape and the state it leaves for the menus.
#include "screen/openscr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_dump.h"
#include "test_support.h"

using test::attr;
using test::expect_cells;
using test::utf8_row;

namespace {

// Appends s n times. A box-drawing character takes several UTF-8 bytes, so std::string(n, c)
// cannot repeat it.
std::string times(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// The first and last column of the non-blank run in cols first..last of a row, ignoring fill.
struct Span {
    // Zero means nothing was found, since screen columns count from 1.
    int first = 0;
    int last = 0;
};
// The first column that differs from fill sets first, and each later one moves last, so blanks
// inside a text stay within the span. fill is a raw CP437 byte, as the cells hold it. An area of
// nothing but fill returns {0, 0}.
Span text_span(const uint8_t* cells, int row, int first, int last, uint8_t fill) {
    Span s;
    for (int col = first; col <= last; ++col) {
        uint8_t ch = test::ch_in(cells, col, row);
        if (ch == fill) continue;
        if (s.first == 0) s.first = col;
        s.last = col;
    }
    return s;
}

}  // namespace

class OpenscrTest : public ::testing::Test {
protected:
    // Starts from a dirty console, so a cell or setting that opening_screen leaves alone shows up.
    // program is a member, so it has already reset the console and installed the scripted display
    // before this body runs. The tests then read the copied bytes, not the live screen.
    OpenscrTest() {
        text_screen().fill('x', attr(YELLOW, RED));  // any contents before
        window(5, 5, 20, 10);
        textcolor(RED);
        opening_screen();
        screen = test::screen_bytes();
    }
    test::Program program;
    test::ScreenBytes screen;
    const uint8_t* cells() const { return screen.cells; }
};

TEST_F(OpenscrTest, OuterFrameEndsOnRow24AndRow25IsBlank) {
    const int magenta = attr(LIGHTMAGENTA, BLACK);
    expect_cells(cells(), 1, 1, "╒" + times("═", 78) + "╕", magenta);
    expect_cells(cells(), 24, 1, "╘" + times("═", 78) + "╛", magenta);
    for (int row = 2; row <= 23; ++row) {
        SCOPED_TRACE(row);
        expect_cells(cells(), row, 1, "│", magenta);
        expect_cells(cells(), row, 80, "│", magenta);
    }
    EXPECT_EQ(utf8_row(cells(), 25), std::string(80, ' '));
    // uniform_attr gives -1 for mixed attributes, and -1 & 0x70 is 0x70, so they fail the check
    // below just as a background other than black does.
    int a = test::uniform_attr(cells(), 25, 1, 80);
    EXPECT_EQ(a & 0x70, 0) << "row 25 background";
}

TEST_F(OpenscrTest, TitleBandPatternPanelsAndShadows) {
    const int band = attr(DARKGRAY, LIGHTGRAY), pattern = attr(LIGHTCYAN, BLACK);
    const int green = attr(LIGHTGREEN, BLACK), shade = attr(LIGHTGRAY, BLACK);
    struct Case {
        int row;
        int first;
        std::string text;
        int attr;
    };
    // Neighbouring entries tile a row: on row 2 the band fills columns 2 to 27, the 24-character
    // title 28 to 51 and the band again 52 to 79. The upper panel covers columns 8 to 73, and its
    // shadow lies two columns right and one row down: columns 74 and 75 from row 5, then 10 to 75
    // on row 8.
    const Case cases[] = {
        {2, 2, std::string(26, ' '), band},
        {2, 28, "K-Tamro v2.2 - Beta Copy", attr(BLUE, LIGHTGRAY)},
        {2, 52, std::string(28, ' '), band},
        {3, 2, times("▒", 78), pattern},
        {4, 2, times("▒", 6), pattern},
        {4, 8, "╓" + times("─", 64) + "╖", green},
        {4, 74, times("▒", 6), pattern},
        {5, 8, "║", green},
        {5, 73, "║", green},
        {5, 74, "░░", shade},
        {5, 76, "▒▒▒▒", pattern},
        {6, 32, "Proudly Presents", attr(WHITE, BLACK)},
        {7, 8, "╙" + times("─", 64) + "╜", green},
        {7, 74, "░░", shade},
        {8, 2, times("▒", 8), pattern},
        {8, 10, times("░", 66), shade},
        {8, 76, "▒▒▒▒", pattern},
        {9, 2, times("▒", 78), pattern},
        {10, 2, times("▒", 6), pattern},
        {10, 8, "╒" + times("═", 64) + "╕", green},
        {10, 74, times("▒", 6), pattern},
        {11, 8, "│", green},
        {11, 9, " ", pattern},
        {11, 71, "  ", pattern},
        {11, 73, "│", green},
        {11, 74, "░░", shade},
        {18, 74, "░░", shade},
        {19, 8, "╘" + times("═", 64) + "╛", green},
        {19, 74, "░░", shade},
        {20, 2, times("▒", 6), pattern},
        {20, 8, "╒" + times("═", 64) + "╕", pattern},
        {20, 74, "░░", shade},
        {20, 76, "▒▒▒▒", pattern},
        {21, 8, "│" + std::string(64, ' ') + "│", pattern},
        {21, 74, "░░", shade},
        {22, 8, "╘" + times("═", 64) + "╛", pattern},
        {22, 74, "░░", shade},
        {23, 2, std::string(8, ' '), band},
        {23, 76, std::string(4, ' '), band},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.first);
        expect_cells(cells(), c.row, c.first, c.text, c.attr);
    }
}

TEST_F(OpenscrTest, PresenterAndCreditLinesAreCentred) {
    struct Case {
        const char* name;
        int row;
        int first;
        int last;
        uint8_t fill;
        int attr;
        int area_attr;  // of the whole area, text and fill
    };
    const Case cases[] = {
        {"presenter line", 5, 9, 72, ' ', attr(WHITE, BLACK), -1},
        {"credit line over the shadow", 23, 10, 75, 0xB0, attr(LIGHTGRAY, BLACK), attr(LIGHTGRAY, BLACK)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Span s = text_span(cells(), c.row, c.first, c.last, c.fill);
        // An empty span would otherwise count as length 1 at column 0, which addresses the last
        // cell of the row above.
        ASSERT_GT(s.first, 0);
        int len = s.last - s.first + 1;
        // Integer division decides odd lengths: 16 characters start at 40 - 8 = 32, and 17 start
        // there too.
        EXPECT_EQ(s.first, 40 - len / 2);
        EXPECT_EQ(test::uniform_attr(cells(), c.row, s.first, s.last), c.attr);
        // The presenter line has -1, which leaves the colour of its surrounding blanks untested.
        if (c.area_attr >= 0) {
            EXPECT_EQ(test::uniform_attr(cells(), c.row, c.first, c.last), c.area_attr);
        }
    }
}

TEST_F(OpenscrTest, LogoHasSevenGlyphsInItsArea) {
    const std::string allowed = "╒╕╘╛═│╞╤╧╪┬≡┐└┌┘─";
    // Indexed by screen column, so element 0 stays unused. One character in one of the eight rows
    // marks a column as used, so a gap between glyphs is blank from row 11 to row 18.
    bool used[81] = {};
    for (int row = 11; row <= 18; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(test::uniform_attr(cells(), row, 9, 72), attr(LIGHTCYAN, BLACK));
        EXPECT_EQ(utf8_row(cells(), row, 9, 9), " ");
        EXPECT_EQ(utf8_row(cells(), row, 71, 72), "  ");
        for (int col = 10; col <= 70; ++col) {
            std::string ch = utf8_row(cells(), row, col, col);
            if (ch == " ") continue;
            used[col] = true;
            EXPECT_NE(allowed.find(ch), std::string::npos) << ch << " at column " << col;
        }
    }
    // Runs of used columns are the glyphs.
    std::vector<Span> glyphs;
    // A used column next to the last run extends it; otherwise it opens a new one. With 10 and 11
    // used and then 21, 11 is not 20, so 21 starts the second glyph.
    for (int col = 10; col <= 70; ++col) {
        if (!used[col]) continue;
        if (glyphs.empty() || glyphs.back().last != col - 1) glyphs.push_back({col, col});
        glyphs.back().last = col;
    }
    // Fatal, because the checks below index up to glyphs[5].
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_EQ(glyphs[0].first, 10);
    EXPECT_EQ(glyphs[1].first, 21);
    EXPECT_EQ(glyphs[1].last, 22);
    for (size_t i = 1; i < glyphs.size(); ++i) {
        // Counts the blank columns between two runs. The second glyph starts at 21, so the first
        // may end at column 17, 18 or 19.
        int gap = glyphs[i].first - glyphs[i - 1].last - 1;
        EXPECT_GE(gap, 1) << "before glyph " << i + 1;
        EXPECT_LE(gap, 3) << "before glyph " << i + 1;
    }
    // The sixth glyph must cover columns 52 to 58, the range the stroke check on row 16 reads.
    EXPECT_LE(glyphs[5].first, 52);
    EXPECT_GE(glyphs[5].last, 58);

    EXPECT_EQ(utf8_row(cells(), 14, 21, 22), "──");
    for (int row = 11; row <= 18; ++row) {
        if (row != 14) {
            EXPECT_EQ(utf8_row(cells(), row, 21, 22), "  ") << "row " << row;
        }
    }
    // The sixth glyph's stroke on row 16, which the menus continue at columns 55 and 56.
    const std::string stroke = "═╞╤╧╪╒╕╘╛≡";
    for (int col = 52; col <= 58; ++col)
        EXPECT_NE(stroke.find(utf8_row(cells(), 16, col, col)), std::string::npos) << "column " << col;
    EXPECT_EQ(utf8_row(cells(), 16, 55, 56), "══");
}

TEST_F(OpenscrTest, LeavesTheWholeScreenLightGrayAndANormalCursor) {
    WindowRect w = console_window();
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 1);
    EXPECT_EQ(w.right, 80);
    EXPECT_EQ(w.bottom, 25);
    EXPECT_EQ(current_attribute(), attr(LIGHTGRAY, BLACK));
    EXPECT_EQ(console_cursor().shape, CursorShape::Normal);
    // A frame is recorded for each key read, so an empty list means none was read.
    EXPECT_TRUE(program.display().frames().empty()) << "no key was waited for";
}

// The dump holds the text of all 25 rows and then the attribute of each cell, so it also covers
// cells and colours the other tests skip.
TEST_F(OpenscrTest, WholeScreen) {
    test::expect_golden("opening_screen.txt", test::full_dump(cells()), test::GoldenText::Utf8);
}

// Without cells the screen is not drawn, yet it must leave the console exactly as drawing it
// does, whatever the console held before.
TEST(OpenscrWithoutCells, LeavesTheConsoleAsDrawingDoes) {
    struct Case {
        const char* name;
        void (*before)();
    };
    const Case cases[] = {
        {"fresh console", [] {}},
        {"small window, blinking colours, hidden cursor",
         [] {
             window(5, 5, 20, 10);
             textcolor(YELLOW + BLINK);
             textbackground(RED);
             gotoxy(3, 4);
             set_cursor_shape(CursorShape::Hidden);
         }},
        {"cursor at the last cell", [] { gotoxy(80, 25); }},
    };
    struct State {
        CursorState cursor;
        WindowRect win;
        uint8_t attr;
    };
    // Resets the console before c.before(), so both runs of a case begin alike and the cell mode
    // is the one difference between them. The state is read straight after opening_screen, before
    // the next run resets it.
    auto run = [](const Case& c, bool cells) {
        console_keep_cells(cells);
        console_reset();
        c.before();
        opening_screen();
        return State{console_cursor(), console_window(), current_attribute()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Program program;
        const State drawn = run(c, true);
        const State blind = run(c, false);
        EXPECT_EQ(blind.cursor.col, drawn.cursor.col);
        EXPECT_EQ(blind.cursor.row, drawn.cursor.row);
        EXPECT_EQ(blind.cursor.shape, drawn.cursor.shape);
        EXPECT_EQ(blind.win.left, drawn.win.left);
        EXPECT_EQ(blind.win.top, drawn.win.top);
        EXPECT_EQ(blind.win.right, drawn.win.right);
        EXPECT_EQ(blind.win.bottom, drawn.win.bottom);
        EXPECT_EQ(blind.attr, drawn.attr);
    }
    // The last run left cells off, so this turns them back on. The comparisons above are EXPECTs,
    // which do not return early, so a mismatch still gets here.
    console_keep_cells(true);
}
