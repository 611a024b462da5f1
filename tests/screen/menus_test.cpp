// SPDX-License-Identifier: MIT
// The menu bar and the two pick-list menus, driven by scripted keys over the opening screen.
#include "screen/menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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


// Colours the screens are checked against: light cyan on black for ordinary text, the highlight
// for the entry a list stands at, the dim one for cells under a box's shadow, and the last for the
// title part of a pick list.
const int kLightCyan = attr(LIGHTCYAN, BLACK);
const int kHighlight = attr(WHITE, CYAN);
const int kDim = attr(DARKGRAY, BLACK);
const int kTitleBar = attr(LIGHTCYAN, LIGHTGRAY);

}  // namespace

class MenusTest : public test::MenuBarTest {};

// Each case is a whole session, since run() fails both when the keys run out and when some are
// left over. A key that should do nothing is therefore followed by keys that do end the menu, and
// a wrong reaction to it shows up in the styles or in the key count.
TEST_F(MenusTest, KeysAtTheBarAndInThePickLists) {
    struct Case {
        const char* name;
        std::string keys;
        int border;
        int shadetype;
        bool previews;  // the preview menu was opened
    };
    // Picks are entry numbers from 0: with six frames and five shadows, Up from the first entry
    // gives 5 and 4. Extended keys start with a zero byte, so their strings need an explicit
    // length. An Esc before "3" or "D" is written as a separate literal because both are hex
    // digits and would be read as part of the \x1b escape.
    const Case cases[] = {
        {"D keeps the defaults", "D", 2, 4, false},
        {"E leaves the menu like D", "E", 2, 4, false},
        {"lower case d", "d", 2, 4, false},
        {"lower case e", "e", 2, 4, false},
        {"other keys do nothing", "x1 \r\x1b" + kUp + "D", 2, 4, false},
        {"Enter at once takes the first entries", "Q\r\r", 0, 0, false},
        {"lower case q", "q\r\r", 0, 0, false},
        {"Up on the first entry wraps to the last", "Q" + kUp + "\r" + kUp + "\r", 5, 4, false},
        {"Down on the last entry wraps to the first", "Q" + kUp + kDown + "\r" + kUp + kDown + "\r", 0, 0, false},
        {"Down moves one entry", "Q" + kDown + kDown + "\r" + kDown + "\r", 2, 1, false},
        {"Esc, letters and other keys do nothing in a pick list",
         "Q\x1bQ" + std::string("\0\x4B", 2) + kDown + "\r\x1b" + "3\r", 1, 0, false},
        {"characters 199 and 207 move like Up and Down", "Q\xC7\r\xCF\r", 5, 1, false},
        {"Windows with a light shadow is stored as chosen", "Q" + kUp + "\r\r", 5, 0, false},
        {"PgDn arrives as Q", std::string("\0\x51", 2) + "\r\r", 0, 0, false},
        {"F10 arrives as D", std::string("\0\x44", 2), 2, 4, false},
        {"Del arrives as S", std::string("\0\x53", 2) + "\x1b" + "D", 2, 4, true},
        {"s opens the previews and the bar reads on", "s\x1bQ" + kDown + "\r\r", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.keys);
        EXPECT_EQ(chosen.frame, static_cast<FrameStyle>(c.border));
        EXPECT_EQ(chosen.shadow, static_cast<ShadowStyle>(c.shadetype));
        bool previews = false;
        // The preview menu leaves no mark on the returned styles, so it is recognised by its
        // title, 20 characters at columns 29 to 48 of row 10, in one of the captured frames.
        for (size_t frame = 0; frame < r->frame_count(); ++frame)
            previews = previews || utf8_row(r->frame(frame), 10, 29, 48) == "Quoting Samples Menu";
        EXPECT_EQ(previews, c.previews);
    }
}

TEST_F(MenusTest, DefaultsComeBackForDAndEAndTheStateIsLeftAlone) {
    struct Case {
        const char* name;
        std::string keys;
        Styles defaults;
        Styles want;
    };
    // The last case shows that the lists open at their first entries and not at the defaults:
    // Enter takes frame 0, and three times Down moves the shadow from 0 to 3, the block.
    const Case cases[] = {
        {"D returns the defaults", "D", {FrameStyle::Windows, ShadowStyle::Block},
         {FrameStyle::Windows, ShadowStyle::Block}},
        {"E returns the defaults", "e", {FrameStyle::ComputerPaper, ShadowStyle::Light},
         {FrameStyle::ComputerPaper, ShadowStyle::Light}},
        {"the defaults survive the previews", "S\x1b" "D", {FrameStyle::Single, ShadowStyle::Medium},
         {FrameStyle::Single, ShadowStyle::Medium}},
        {"Q returns the picks, not the defaults", "Q\r" + kDown + kDown + kDown + "\r",
         {FrameStyle::Windows, ShadowStyle::None}, {FrameStyle::DoubleVertical, ShadowStyle::Block}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.keys, c.defaults);
        EXPECT_EQ(chosen.frame, c.want.frame);
        EXPECT_EQ(chosen.shadow, c.want.shadow);
    }
}

TEST_F(MenusTest, BarInTheLowerPanel) {
    run("D");
    // Frame 0 is the screen as it stood when the bar waited for its first key, before D was taken.
    const uint8_t* bar = r->frame(0);
    struct Part {
        int col;
        const char* text;
        int attr;
    };
    // The parts join without a gap from column 9 to column 72, so a text that is shifted or one
    // character short fails in the part after it too. Only the bracketed keys are white.
    const Part parts[] = {
        {9, "  ", kLightCyan},
        {11, "[Q]", attr(WHITE, BLACK)},
        {14, "uote Menu     Use ", kLightCyan},
        {32, "[D]", attr(WHITE, BLACK)},
        {35, "efaults     ", kLightCyan},
        {47, "[S]", attr(WHITE, BLACK)},
        {50, "amples     ", kLightCyan},
        {61, "[E]", attr(WHITE, BLACK)},
        {64, "xit  ", kLightCyan},
        {69, "    ", kLightCyan},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.text);
        expect_cells(bar, 21, p.col, p.text, p.attr);
    }
    // The cursor is hidden but still has a position, which must be on the bracket of "[Q]".
    EXPECT_EQ(r->frame_cursor(0).col, 11);
    EXPECT_EQ(r->frame_cursor(0).row, 21);
    EXPECT_EQ(r->frame_cursor(0).shape, CursorShape::Hidden);
}

TEST_F(MenusTest, PickListScreens) {
    // One frame is captured per key: 0 is the bar, 1 the frame list, 2 the same list after Down,
    // and 3 the shadow list once Enter has taken a frame.
    run("Q" + kDown + "\r\r");
    struct Case {
        const char* name;
        size_t frame;
        const char* title;
        int title_col;
        const char* const* entries;
        int count;
        int highlighted;
    };
    // Each entry is padded to 28 characters, the full inner width from column 26 to 53, so the
    // check also covers the blanks around the text and how far the highlight reaches.
    const char* const borders[] = {
        "     Dbl Vert/Sgl Horiz     ", "     Sgl Vert/Dbl Horiz     ", "     Dbl Vert/Dbl Horiz     ",
        "     Sgl Vert/Sgl Horiz     ", "       Computer Paper       ", "          Windows           ",
    };
    const char* const shadows[] = {
        "    Shadow style #1 - ░░    ", "    Shadow style #2 - ▒▒    ", "    Shadow style #3 - ▓▓    ",
        "    Shadow style #4 - █▀    ", "        No Shadows          ",
    };
    const Case cases[] = {
        {"frame styles", 1, "Quoting Menu", 33, borders, 6, 0},
        {"after Down", 2, "Quoting Menu", 33, borders, 6, 1},
        {"shadow styles", 3, "Shadow Menu", 34, shadows, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t* s = r->frame(c.frame);
        expect_cells(s, 9, 25, "╓" + times("─", 28) + "╖", kTitleBar);
        expect_cells(s, 10, 25, "║", kTitleBar);
        // The blanks between the border and the title: 7 for a title at column 33, 8 for one at
        // column 34.
        expect_cells(s, 10, 26, std::string(static_cast<size_t>(c.title_col - 26), ' '), kTitleBar);
        expect_cells(s, 10, c.title_col, c.title, attr(BLUE, LIGHTGRAY));
        expect_cells(s, 10, 54, "║", kTitleBar);
        expect_cells(s, 11, 25, "╟" + times("─", 28) + "╢", kTitleBar);
        expect_cells(s, 12, 25, "║" + std::string(28, ' ') + "║", kLightCyan);
        // The box has six entry rows whatever the list holds. The shadow list has five entries, so
        // its row 18 must be blank inside the border.
        for (int row = 13; row <= 18; ++row) {
            const int entry = row - 13;
            SCOPED_TRACE(row);
            expect_cells(s, row, 25, "║", kLightCyan);
            expect_cells(s, row, 54, "║", kLightCyan);
            std::string text = entry < c.count ? c.entries[entry] : std::string(28, ' ');
            expect_cells(s, row, 26, text, entry == c.highlighted ? kHighlight : kLightCyan);
        }
        expect_cells(s, 19, 25, "╙" + times("─", 28) + "╜", kLightCyan);
        // The shadow, with the logo's stroke and the lower panel's line dimmed through it.
        for (int row = 10; row <= 19; ++row) {
            SCOPED_TRACE(row);
            // The side shadow is two columns wide, 55 and 56, next to the border at column 54, and
            // starts one row below the top of the box.
            expect_cells(s, row, 55, row == 16 ? "══" : "░░", kDim);
        }
        // The cell just right of the shadow keeps its full colour, which bounds the shadow's
        // width.
        expect_cells(s, 16, 57, "╤", kLightCyan);
        expect_cells(s, 20, 24, "═", kLightCyan);
        // The bottom shadow covers 32 cells, columns 25 to 56; the cells checked at 24 and 57 must
        // stay undimmed.
        expect_cells(s, 20, 25, times("═", 32), kDim);
        expect_cells(s, 20, 57, "═", kLightCyan);
        expect_cells(s, 21, 11, "[Q]", attr(WHITE, BLACK));
    }
}

TEST_F(MenusTest, FrameMenuOverTheOpeningScreen) {
    run("Q\r\r");
    // Frame 1 is the frame list waiting for its first Enter, compared as a whole screen, so the
    // opening screen around the box is checked along with it.
    test::expect_golden("border_menu.txt", test::full_dump(r->frame(1)), test::GoldenText::Utf8);
}

TEST_F(MenusTest, TheDriverGetsTheWholeScreenAndANormalCursor) {
    // Two ways out of the menu, straight from the bar and through both pick lists, must leave the
    // console in the same state.
    for (const char* keys : {"D", "Q\r\r"}) {
        SCOPED_TRACE(keys);
        run(keys);
        WindowRect w = console_window();
        // Coordinates count from 1, so a sum of 2 means that left and top are both 1.
        EXPECT_EQ(w.left + w.top, 2);
        EXPECT_EQ(w.right, 80);
        EXPECT_EQ(w.bottom, 25);
        EXPECT_EQ(console_cursor().shape, CursorShape::Normal);
        // The mask keeps the three background bits of the attribute; zero is black.
        EXPECT_EQ(current_attribute() & 0x70, 0) << "black background";
    }
}

// A terminal of 24 rows shows rows 1 to 24, so no screen may put anything on row 25: the
// opening screen, the bar, both pick lists, the preview menu and all six previews.
TEST_F(MenusTest, NoScreenDrawsOnRowTwentyFive) {
    // Enter opens the preview of the current entry and x closes it. The first entry needs no Down,
    // so five more rounds reach all six.
    std::string previews = "\rx";
    for (int i = 0; i < 5; ++i) previews += kDown + "\rx";
    run("S" + previews + "\x1b" + "Q" + kUp + "\r" + kUp + "\r");
    // One frame per key: S, 2 for the first preview, 15 for the other five, then Esc, Q and the
    // four keys in the pick lists make 24. The exact count shows that no screen was left out of
    // the check below.
    ASSERT_EQ(r->frame_count(), 24u);
    for (size_t i = 0; i < r->frame_count(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(utf8_row(r->frame(i), 25), std::string(80, ' '));
    }
}

// The bar of a run that may be left (the e-mail mode): Esc leaves it with the styles as they
// were; every other key does what it does at do_menu's bar, whose Esc stays ignored.
TEST_F(MenusTest, EscLeavesOnlyTheBarThatMayBeLeft) {
    struct Case {
        const char* name;
        std::string keys;
        bool taken;  // the bar ended with styles, not with Esc
        Styles want;
    };
    // Differs from the defaults in both fields, so styles left untouched by Esc can be told from
    // those D would have stored.
    const Styles before{FrameStyle::Single, ShadowStyle::Medium};
    // In "S\x1b\x1b" the first Esc closes the preview menu and only the second reaches the bar. In
    // the last case Esc is ignored by the frame list, Enter takes its first entry, and Down moves
    // the shadow list to its second, medium.
    const Case cases[] = {
        {"Esc at once leaves", "\x1b", false, before},
        {"other keys first, then Esc", "x1 " + kUp + "\x1b", false, before},
        {"Esc after the previews leaves", "S\x1b\x1b", false, before},
        {"D takes the defaults", "D", true, {FrameStyle::Double, ShadowStyle::None}},
        {"Q takes the picks; Esc in a pick list does nothing", "Q\x1b\r" + kDown + "\r", true,
         {FrameStyle::DoubleVertical, ShadowStyle::Medium}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // make_unique would build the new run before the assignment destroyed the old one, whose
        // end would then unset the new run's display, so the old run is ended first.
        r.reset();
        r = std::make_unique<test::ScriptedRun>(c.keys);
        opening_screen();
        Styles got = before;
        bool taken = false;
        ASSERT_TRUE(r->run([&] { taken = do_menu_or_leave(Styles{}, got); })) << "the keys ran out";
        EXPECT_EQ(r->pending(), 0u) << "keys left over";
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(got.frame, c.want.frame);
        EXPECT_EQ(got.shadow, c.want.shadow);
    }
}

// A run whose display shows nothing draws no cell, but each screen must leave the console as
// a drawn one would: the cursor at every key wait, and window, colours and shape at the end.
TEST_F(MenusTest, WithoutCellsTheScreensLeaveTheConsoleAsDrawn) {
    std::string previews = "S";
    for (int i = 0; i < 6; ++i) previews += "\rx" + kDown;
    // What a session leaves behind apart from the cells: the cursor at each key wait, then window,
    // attribute and cursor shape once the menu has returned.
    struct Trace {
        std::vector<CursorState> waits;
        WindowRect window;
        uint8_t attr = 0;
        CursorShape shape = CursorShape::Normal;
    };
    auto trace = [&](const std::string& keys, bool cells) {
        r.reset();
        r = std::make_unique<test::ScriptedRun>(keys);
        // Has to be set before the opening screen, or that screen's cells would already differ
        // from the snapshot taken next.
        console_keep_cells(cells);
        const test::ScreenBytes before = test::screen_bytes();
        opening_screen();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns a Trace.
        EXPECT_TRUE(r->run([&] { chosen = do_menu({}); }));
        Trace t;
        for (size_t i = 0; i < r->frame_count(); ++i) {
            t.waits.push_back(r->frame_cursor(i));
            if (!cells) {
                // With cells off, the whole buffer must stay byte for byte as it was before the
                // opening screen, at every key wait.
                EXPECT_EQ(std::memcmp(r->frame(i), before.cells, kScreenBytes), 0) << "a cell in frame " << i;
            }
        }
        t.window = console_window();
        t.attr = current_attribute();
        t.shape = console_cursor().shape;
        return t;
    };
    const std::string cases[] = {
        "D", "Q\r\r", "Q" + kDown + kDown + "\r" + kUp + "\r", previews + "\x1b" "D", "S\x1bQ" + kUp + "\r\r",
    };
    for (const std::string& keys : cases) {
        SCOPED_TRACE(keys);
        const Trace drawn = trace(keys, true);
        const Trace blind = trace(keys, false);
        // Stops here if the runs waited for a different number of keys, since the loop below uses
        // one index for both lists.
        ASSERT_EQ(blind.waits.size(), drawn.waits.size());
        for (size_t i = 0; i < drawn.waits.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blind.waits[i].col, drawn.waits[i].col);
            EXPECT_EQ(blind.waits[i].row, drawn.waits[i].row);
            EXPECT_EQ(blind.waits[i].shape, drawn.waits[i].shape);
        }
        EXPECT_EQ(blind.window.left, drawn.window.left);
        EXPECT_EQ(blind.window.top, drawn.window.top);
        EXPECT_EQ(blind.window.right, drawn.window.right);
        EXPECT_EQ(blind.window.bottom, drawn.window.bottom);
        EXPECT_EQ(blind.attr, drawn.attr);
        EXPECT_EQ(blind.shape, drawn.shape);
    }
    // The last trace ran with cells off; they are switched on again for whatever uses the console
    // next.
    console_keep_cells(true);
}
