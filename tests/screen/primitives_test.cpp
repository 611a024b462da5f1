// SPDX-License-Identifier: MIT
// Screen primitives: frames in the four sets, drop shadows, the scroll at the window's
// corner, and key codes.
#include "screen/primitives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen_dump.h"
#include "test_support.h"

using test::utf8_row;

class PrimitivesTest : public ::testing::Test {
protected:
    test::Program program;
};

TEST_F(PrimitivesTest, BoxShellDrawsTheFourSets) {
    struct Case {
        const char* name;
        LineSet which;
        const char* top;
        const char* side;
        const char* bottom;
    };
    const Case cases[] = {
        {"double", LineSet::Double, "╔══╗", "║xx║", "╚══╝"},
        {"single", LineSet::Single, "┌──┐", "│xx│", "└──┘"},
        {"double horizontal", LineSet::DoubleHorizontal, "╒══╕", "│xx│", "╘══╛"},
        {"double vertical", LineSet::DoubleVertical, "╓──╖", "║xx║", "╙──╜"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text_screen().fill('x', LIGHTGRAY);
        window(10, 5, 30, 15);
        // Coordinates count from the window's corner: with the window at column 10, row 5, box
        // column 2 is screen column 10 + 2 - 1 = 11 and box row 3 is screen row 7. wherex and
        // wherey below are window coordinates too. The x fill shows that the frame leaves its
        // inside and its surroundings alone.
        box_shell(2, 3, 5, 6, c.which);
        EXPECT_EQ(utf8_row(7, 10, 16), "x" + std::string(c.top) + "xx");
        EXPECT_EQ(utf8_row(8, 11, 14), c.side);
        EXPECT_EQ(utf8_row(9, 11, 14), c.side);
        EXPECT_EQ(utf8_row(10, 11, 14), c.bottom);
        EXPECT_EQ(utf8_row(11, 11, 14), "xxxx");
        EXPECT_EQ(wherex(), 6);  // just after the bottom-right corner
        EXPECT_EQ(wherey(), 6);
    }
}

TEST_F(PrimitivesTest, BoxShellThirtyByElevenInSetThree) {
    box_shell(1, 1, 30, 11, LineSet::DoubleVertical);
    std::string h;
    for (int i = 0; i < 28; ++i) h += "─";
    EXPECT_EQ(utf8_row(1, 1, 31), "╓" + h + "╖ ");
    for (int row = 2; row <= 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(utf8_row(row, 1, 31), "║" + std::string(28, ' ') + "║ ");
    }
    EXPECT_EQ(utf8_row(11, 1, 31), "╙" + h + "╜ ");
    EXPECT_EQ(utf8_row(12), std::string(80, ' '));
}

// Columns 5 and 6 leave no room for a horizontal piece between the corners, and rows 8 and 9 none
// for a side. The blanks checked around the frames would show a stray piece.
TEST_F(PrimitivesTest, NarrowAndFlatFrames) {
    box_shell(5, 2, 6, 5, LineSet::Double);  // two columns: corners side by side
    EXPECT_EQ(utf8_row(2, 4, 7), " ╔╗ ");
    EXPECT_EQ(utf8_row(3, 4, 7), " ║║ ");
    EXPECT_EQ(utf8_row(4, 4, 7), " ║║ ");
    EXPECT_EQ(utf8_row(5, 4, 7), " ╚╝ ");
    box_shell(10, 8, 14, 9, LineSet::Single);  // two rows: no sides
    EXPECT_EQ(utf8_row(7, 10, 14), "     ");
    EXPECT_EQ(utf8_row(8, 10, 14), "┌───┐");
    EXPECT_EQ(utf8_row(9, 10, 14), "└───┘");
    EXPECT_EQ(utf8_row(10, 10, 14), "     ");
}

TEST_F(PrimitivesTest, ShadowBelowAndRightOfTheRectangle) {
    // The first character fills the strip below, the second the two columns on the right. For
    // columns 1 to 30 and rows 1 to 11, the right part is columns 31 and 32 on rows 2 to 11, and
    // the strip is columns 3 to 32 on row 12.
    shadow(1, 1, 30, 11, "\xB0", "\xB2");
    EXPECT_EQ(utf8_row(1), std::string(80, ' '));
    for (int row = 2; row <= 11; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(utf8_row(row, 29, 33), "  ▓▓ ");
    }
    std::string strip;
    for (int i = 0; i < 30; ++i) strip += "░";
    EXPECT_EQ(utf8_row(12, 1, 33), "  " + strip + " ");
    EXPECT_EQ(utf8_row(13), std::string(80, ' '));
    EXPECT_EQ(wherex(), 31);
    EXPECT_EQ(wherey(), 1);
}

TEST_F(PrimitivesTest, FrameInTheWindowsLastCellScrollsTheWindow) {
    cputs("top");
    box_shell(1, 2, 80, 25, LineSet::DoubleHorizontal);
    EXPECT_EQ(utf8_row(1, 1, 3), "╒══");
    EXPECT_EQ(utf8_row(24, 78, 80), "══╛");
    EXPECT_EQ(utf8_row(25), std::string(80, ' '));

    console_reset();
    window(11, 4, 20, 8);
    gotoxy(1, 1);
    cputs("gone");
    // Window rows 2 to 5 are screen rows 5 to 8. Writing the corner into the window's last cell
    // scrolls it by one, so the frame ends up on rows 4 to 7 and the word at the top is lost.
    box_shell(3, 2, 10, 5, LineSet::Single);
    EXPECT_EQ(utf8_row(4, 11, 20), "  ┌──────┐");
    EXPECT_EQ(utf8_row(7, 11, 20), "  └──────┘");
    EXPECT_EQ(utf8_row(8, 11, 20), std::string(10, ' '));
}

TEST_F(PrimitivesTest, GkeyCodes) {
    struct Case {
        const char* name;
        BiosKey key;
        int code;
    };
    // A key with character 0 gives its scan code plus 127, kept to one byte: Up is 72 + 127 = 199,
    // the same code as character 199, and F12 is 134 + 127 = 261, which wraps to 5. Other keys
    // give their character, with lowercase letters folded to capitals.
    const Case cases[] = {
        {"lowercase a", {30, 'a'}, 65},
        {"lowercase z", {44, 'z'}, 90},
        {"capital A", {30, 'A'}, 65},
        {"Enter", {28, 13}, 13},
        {"Esc", {1, 27}, 27},
        {"Up", {72, 0}, 199},
        {"Down", {80, 0}, 207},
        {"F1", {59, 0}, 186},
        {"F12 wraps past 255", {134, 0}, 5},
        {"character 199", {0, 199}, 199},
        {"character 233 unchanged", {0, 233}, 233},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDisplay d({c.key});
        set_display(&d);
        EXPECT_EQ(gkey(), c.code);
    }
    // The last d has been destroyed, so the console must stop pointing at it.
    set_display(&program.display());
}
