// SPDX-License-Identifier: MIT
// The console's DOS rules: windows, clipping, wrap, scroll, line feeds, clearing, copies.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_screen.h"
#include "test_support.h"

using test::row_text;

// Draws with the conio-style console functions and reads the result back from the screen's cells,
// the cursor and the current attribute. These functions work on one console state, so the order of
// calls within a test matters: a window or colour set earlier governs what is written later.
// gotoxy, wherex and wherey count from 1 within the window, while console_cursor, text_screen and
// row_text use positions on the whole screen. The last two tests cover the mode in which cells are
// not kept, first its effect on the cursor and then which displays turn it on.
class ConsoleTest : public ::testing::Test {
protected:
    test::Program program;
};

TEST_F(ConsoleTest, PositionsAreRelativeToTheWindowAndMovesOutsideAreIgnored) {
    window(10, 5, 20, 8);
    // Window column 2 is screen column 10 + 2 - 1 = 11, and window row 3 is screen row 5 + 3 - 1 =
    // 7.
    gotoxy(2, 3);
    EXPECT_EQ(console_cursor().col, 11);
    EXPECT_EQ(console_cursor().row, 7);
    gotoxy(12, 1);  // column 12 of an 11-column window
    // Rows 5 to 8 make a window of four rows, so row 5 is outside too and the cursor stays at 2,
    // 3.
    gotoxy(1, 5);
    EXPECT_EQ(wherex(), 2);
    EXPECT_EQ(wherey(), 3);
    cputs("X");
    EXPECT_EQ(text_screen().at(11, 7).ch, 'X');
}

TEST_F(ConsoleTest, WritingWrapsAtTheWindowsRightEdge) {
    window(5, 2, 7, 4);
    cputs("abcd");
    EXPECT_EQ(row_text(2, 5, 7), "abc");
    EXPECT_EQ(row_text(3, 5, 7), "d  ");
    // Column 8 lies just right of the window; the fourth letter must wrap, not spill over.
    EXPECT_EQ(text_screen().at(8, 2).ch, ' ');
}

TEST_F(ConsoleTest, TheBottomRightCellScrollsTheWindowUp) {
    window(1, 1, 80, 25);
    // Text on row 2 makes the scroll visible, as it must end up on row 1.
    gotoxy(1, 2);
    cputs("second");
    gotoxy(80, 25);
    // The letter is stored first and the scroll follows at once, so it is found on row 24 and the
    // cursor waits at the start of an empty row 25.
    cputs("Z");
    EXPECT_EQ(row_text(1, 1, 6), "second");
    EXPECT_EQ(text_screen().at(80, 24).ch, 'Z');
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 25);
}

TEST_F(ConsoleTest, ScrollStaysInsideASmallWindow) {
    gotoxy(1, 10);
    // Placed below the window to show that scrolling leaves the rest of the screen alone.
    cputs("outside");
    window(3, 3, 5, 4);
    // The window holds two rows of three cells. "abc" fills the first and "def" the second, whose
    // last cell scrolls: "def" moves up and "abc" is lost.
    cputs("abc");
    cputs("def");  // ends in the bottom-right cell
    EXPECT_EQ(row_text(3, 3, 5), "def");
    EXPECT_EQ(row_text(4, 3, 5), "   ");
    EXPECT_EQ(row_text(10, 1, 7), "outside");
}

TEST_F(ConsoleTest, LineFeedMovesDownWithoutCarriageReturn) {
    window(2, 2, 10, 3);
    // The line feed keeps the column, so after "ab" the next text starts in the window's third
    // column, one row down.
    cputs("ab\ncd");
    EXPECT_EQ(row_text(2, 2, 5), "ab  ");
    EXPECT_EQ(row_text(3, 2, 5), "  cd");
    cputs("\r\nX");  // line feed on the last row scrolls
    EXPECT_EQ(row_text(2, 2, 5), "  cd");
    EXPECT_EQ(row_text(3, 2, 5), "X   ");
}

TEST_F(ConsoleTest, ColoursAndClearUseTheCurrentAttribute) {
    textcolor(LIGHTCYAN + BLINK);
    textbackground(BLUE);
    // Blink is the top bit, the background sits in the bits above the low four, and the foreground
    // fills those four: 0x80, 0x10 and 0x0B make 0x9B.
    EXPECT_EQ(current_attribute(), 0x80 | (BLUE << 4) | LIGHTCYAN);
    textcolor(WHITE);  // blink goes with the foreground
    EXPECT_EQ(current_attribute(), (BLUE << 4) | WHITE);
    window(4, 4, 6, 5);
    // Moves the cursor off the first cell, so that the check after clrscr proves it was sent home.
    gotoxy(2, 2);
    clrscr();
    EXPECT_EQ(text_screen().at(6, 5).attr, (BLUE << 4) | WHITE);
    // One column right of the window, so the clearing must not have reached it.
    EXPECT_EQ(text_screen().at(7, 5).attr, LIGHTGRAY);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

TEST_F(ConsoleTest, ScreenCopyRoundTrip) {
    textcolor(YELLOW);
    cprintf("%s %d", "copy", 42);
    uint8_t saved[kScreenBytes];
    screen_copy_out(saved);
    // A cell takes two bytes in the copy, the character and then its attribute.
    EXPECT_EQ(saved[0], 'c');
    EXPECT_EQ(saved[1], YELLOW);
    // Without this the text would still be on the screen, and the copy back could do nothing
    // unnoticed.
    clrscr();
    screen_copy_in(saved);
    EXPECT_EQ(row_text(1, 1, 7), "copy 42");
    uint8_t again[kScreenBytes];
    screen_copy_out(again);
    EXPECT_EQ(std::memcmp(saved, again, sizeof saved), 0);
}

// A display that shows nothing lets the console skip its cells: every write then moves the
// cursor exactly as it does with the cells kept, and leaves the screen as it was.
TEST_F(ConsoleTest, WithoutCellsTheCursorMovesAsWithThem) {
    struct Case {
        const char* name;
        // Runs twice, once in each mode, so it has to set up its own window and position and
        // depend on nothing left by an earlier run.
        void (*draw)();
    };
    const Case cases[] = {
        {"text wraps at the window's right edge", [] {
             // Three columns and three rows take the eight letters without scrolling: "abc",
             // "def", then "gh", which leaves the cursor in the window's third column.
             window(5, 2, 7, 4);
             cputs("abcdefgh");
         }},
        {"the bottom-right cell scrolls, the cursor stays on the last row", [] {
             gotoxy(80, 25);
             cputs("Z");
             cputs("more text");
         }},
        {"many rows past a small window's bottom", [] {
             window(3, 3, 5, 4);
             gotoxy(2, 1);
             cputs("a text of many rows that scrolls and scrolls again");
         }},
        {"line feed, return, bell and backspace inside text", [] {
             window(2, 2, 10, 4);
             cputs("ab\ncd\r\a\bX\n\n\nY\b\bZ");
         }},
        {"an exact row ends at the next row's start", [] {
             window(1, 1, 4, 3);
             cputs("abcdefgh");
         }},
        {"cprintf: a character, a zero, text, a format", [] {
             window(10, 10, 20, 12);
             cprintf("%c", 'q');
             cprintf("%c", 0);
             cprintf("plain\r\n");
             cprintf("%s", "string");
             cprintf("%s %d", "n", 42);
         }},
        {"cprintf cuts its text at its buffer", [] {
             // With rows of seven cells the final column depends on how many characters were
             // written, so a different cut in one of the modes would normally show.
             window(1, 1, 7, 3);
             cprintf("%s", std::string(2000, 'a').c_str());
         }},
        {"clearing homes the cursor, colours change", [] {
             gotoxy(30, 12);
             textcolor(YELLOW + BLINK);
             textbackground(RED);
             clrscr();
             cputs("x\n");
             // Changes the shape as well, so that comparing it below is more than comparing two
             // defaults.
             set_cursor_shape(CursorShape::Hidden);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the reset, so each run starts from a fresh console in its own
        // mode.
        console_keep_cells(true);
        console_reset();
        c.draw();
        // Held as copies, because the second run changes the console's own state.
        const CursorState kept = console_cursor();
        const WindowRect kept_win = console_window();
        const uint8_t kept_attr = current_attribute();

        console_keep_cells(false);
        console_reset();
        uint8_t before[kScreenBytes];
        // Taken after the reset and before drawing, so a difference later can only come from the
        // drawing.
        screen_copy_out(before);
        c.draw();
        EXPECT_EQ(console_cursor().col, kept.col);
        EXPECT_EQ(console_cursor().row, kept.row);
        EXPECT_EQ(console_cursor().shape, kept.shape);
        EXPECT_EQ(console_window().left, kept_win.left);
        EXPECT_EQ(console_window().top, kept_win.top);
        EXPECT_EQ(console_window().right, kept_win.right);
        EXPECT_EQ(console_window().bottom, kept_win.bottom);
        EXPECT_EQ(current_attribute(), kept_attr);
        uint8_t after[kScreenBytes];
        screen_copy_out(after);
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0) << "a cell was written";
    }
    // The last case leaves the cells switched off; tests that read the screen need them on.
    console_keep_cells(true);
}

TEST_F(ConsoleTest, OnlyADisplayThatShowsNothingStopsTheCells) {
    auto headless = make_headless_display(-1);
    // The console gets a plain pointer while the object still belongs to this test, so it must be
    // replaced before the test ends.
    set_display(headless.get());
    EXPECT_FALSE(console_keeps_cells());
    ScriptDisplay script;
    set_display(&script);
    EXPECT_TRUE(console_keeps_cells());
    // Turns the cells off again; otherwise the last check would pass on what the script display
    // left behind.
    set_display(headless.get());
    set_display(nullptr);  // the test script fallback shows what it is given
    EXPECT_TRUE(console_keeps_cells());
}
