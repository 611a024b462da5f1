// String helpers (trailing-blank trim, in-place substring) and the screen primitives: frames
// in the four sets, drop shadows, the scroll at the window's corner, and key codes.
#include "driver/ktfuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen_dump.h"
#include "test_support.h"

using test::utf8_row;

// Calls the driver's string and screen routines directly and compares a buffer, the text screen or
// the shared kt state with literal expectations. The fixture builds a new Program for each test,
// and tests that expect blank rows around a drawing depend on that fresh start. utf8_row reads
// absolute screen rows and columns, while the drawing calls, wherex and wherey count from the
// window's corner, so expectations under a window are shifted by its origin.
class KtfuncsTest : public ::testing::Test {
protected:
    test::Program program;
};

TEST_F(KtfuncsTest, StrTrimRemovesOnlyTrailingBlanks) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"name and three blanks", "Dale Brook   ", "Dale Brook"},
        {"blanks only", "    ", ""},
        {"empty", "", ""},
        {"line feed ends the trim", "Dale  \n", "Dale  \n"},
        {"tab then blank", "Dale\t ", "Dale\t"},
        {"leading and inner blanks stay", "  a b ", "  a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        // The filler makes the byte checks below meaningful: a NUL after the text must come from
        // str_trim or the copied terminator, and an x past it must have survived.
        std::memset(buf, 'x', sizeof buf);
        std::strcpy(buf, c.in);
        size_t old_len = std::strlen(c.in);
        str_trim(buf);
        EXPECT_STREQ(buf, c.out);
        // Trimmed blanks must be overwritten with NULs, not merely cut off by one. For "Dale
        // Brook" and three blanks, bytes 10 to 13 are NUL and byte 14 is still x.
        for (size_t i = std::strlen(c.out); i <= old_len; ++i) EXPECT_EQ(buf[i], '\0') << "byte " << i;
        EXPECT_EQ(buf[old_len + 1], 'x');
    }
}

TEST_F(KtfuncsTest, SubstrKeepsAPartInPlace) {
    struct Case {
        const char* name;
        const char* in;
        int start;
        int length;
        const char* out;
    };
    // start counts from 0, and a length of 0 means up to the end of the string: start 2 of
    // "ABCDEF" gives "CDE" with length 3 and "CDEF" with length 0.
    const Case cases[] = {
        {"middle", "ABCDEF", 2, 3, "CDE"},
        {"length 0 keeps the rest", "ABCDEF", 2, 0, "CDEF"},
        {"end of string comes first", "ABC", 1, 10, "BC"},
        {"start at the end, length 0", "ABC", 3, 0, ""},
        {"start at the end, any length", "ABC", 3, 5, ""},
        {"leading line feed, length 0", "\nAB", 0, 0, "\nAB"},
        {"start beyond the end", "ABC", 7, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[16];
        std::strcpy(buf, c.in);
        substr(buf, c.start, c.length);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST_F(KtfuncsTest, SubstrResultStopsAtEightyCharacters) {
    char buf[130];
    std::string in(120, 'a');
    // The z is the 80th character, so a cut one place early loses it and a cut one place late
    // leaves an a after it.
    in[79] = 'z';
    std::strcpy(buf, in.c_str());
    substr(buf, 0, 0);
    EXPECT_EQ(std::string(buf), std::string(79, 'a') + "z");
}

TEST_F(KtfuncsTest, BoxShellDrawsTheFourSets) {
    struct Case {
        const char* name;
        int which;
        const char* top;
        const char* side;
        const char* bottom;
    };
    const Case cases[] = {
        {"double", 0, "╔══╗", "║xx║", "╚══╝"},
        {"single", 1, "┌──┐", "│xx│", "└──┘"},
        {"double horizontal", 2, "╒══╕", "│xx│", "╘══╛"},
        {"double vertical", 3, "╓──╖", "║xx║", "╙──╜"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A screen full of x shows which cells the frame leaves alone: its interior and the cells
        // next to it must still read x.
        text_screen().fill('x', LIGHTGRAY);
        window(10, 5, 30, 15);
        // With the window's corner at column 10, row 5, the frame's corner (2, 3) lands on screen
        // column 11, row 7, and (5, 6) on column 14, row 10.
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

TEST_F(KtfuncsTest, BoxShellThirtyByElevenInSetThree) {
    box_shell(1, 1, 30, 11, 3);
    std::string h;
    // The line character takes several bytes in UTF-8, so it is appended 28 times instead of using
    // the string fill constructor. 28 is the width of 30 less two corners.
    for (int i = 0; i < 28; ++i) h += "─";
    EXPECT_EQ(utf8_row(1, 1, 31), "╓" + h + "╖ ");
    for (int row = 2; row <= 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(utf8_row(row, 1, 31), "║" + std::string(28, ' ') + "║ ");
    }
    EXPECT_EQ(utf8_row(11, 1, 31), "╙" + h + "╜ ");
    EXPECT_EQ(utf8_row(12), std::string(80, ' '));
}

TEST_F(KtfuncsTest, NarrowAndFlatFrames) {
    box_shell(5, 2, 6, 5, 0);  // two columns: corners side by side
    EXPECT_EQ(utf8_row(2, 4, 7), " ╔╗ ");
    EXPECT_EQ(utf8_row(3, 4, 7), " ║║ ");
    EXPECT_EQ(utf8_row(4, 4, 7), " ║║ ");
    EXPECT_EQ(utf8_row(5, 4, 7), " ╚╝ ");
    box_shell(10, 8, 14, 9, 1);  // two rows: no sides
    EXPECT_EQ(utf8_row(7, 10, 14), "     ");
    EXPECT_EQ(utf8_row(8, 10, 14), "┌───┐");
    EXPECT_EQ(utf8_row(9, 10, 14), "└───┘");
    EXPECT_EQ(utf8_row(10, 10, 14), "     ");
}

TEST_F(KtfuncsTest, ShadowBelowAndRightOfTheRectangle) {
    // The fifth argument fills the strip below and the sixth the one on the right. The right strip
    // covers columns 31 and 32 from row 2 on; the lower one covers columns 3 to 32 of row 12.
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

TEST_F(KtfuncsTest, FrameInTheWindowsLastCellScrollsTheWindow) {
    cputs("top");
    // Writing the corner in the last cell, column 80 of row 25, scrolls the screen up one line:
    // the top edge moves from row 2 to row 1, pushing out "top", and row 25 becomes blank.
    box_shell(1, 2, 80, 25, 2);
    EXPECT_EQ(utf8_row(1, 1, 3), "╒══");
    EXPECT_EQ(utf8_row(24, 78, 80), "══╛");
    EXPECT_EQ(utf8_row(25), std::string(80, ' '));

    console_reset();
    window(11, 4, 20, 8);
    gotoxy(1, 1);
    cputs("gone");
    // The window is 10 by 5, so (10, 5) is its last cell. The top edge is drawn on screen row 5
    // and ends on row 4 after the scroll.
    box_shell(3, 2, 10, 5, 1);
    EXPECT_EQ(utf8_row(4, 11, 20), "  ┌──────┐");
    EXPECT_EQ(utf8_row(7, 11, 20), "  └──────┘");
    EXPECT_EQ(utf8_row(8, 11, 20), std::string(10, ' '));
}

TEST_F(KtfuncsTest, GkeyCodes) {
    struct Case {
        const char* name;
        BiosKey key;
        int code;
        int extended;
    };
    // A key with character 0 is extended and returns its scan code plus 127, kept to one byte: Up
    // is 72 + 127 = 199, and F12 is 134 + 127 = 261, which wraps to 5. Character 199 returns the
    // same code as Up, so extended_key must be read to tell them apart.
    const Case cases[] = {
        {"lowercase a", {30, 'a'}, 65, 0},
        {"lowercase z", {44, 'z'}, 90, 0},
        {"capital A", {30, 'A'}, 65, 0},
        {"Enter", {28, 13}, 13, 0},
        {"Esc", {1, 27}, 27, 0},
        {"Up", {72, 0}, 199, 1},
        {"Down", {80, 0}, 207, 1},
        {"F1", {59, 0}, 186, 1},
        {"F12 wraps past 255", {134, 0}, 5, 1},
        {"character 199", {0, 199}, 199, 0},
        {"character 233 unchanged", {0, 233}, 233, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptDisplay d({c.key});
        set_display(&d);
        // Starting from the opposite value proves that gkey sets the flag in both directions.
        kt.extended_key = 1 - c.extended;
        EXPECT_EQ(gkey(), c.code);
        EXPECT_EQ(kt.extended_key, c.extended);
    }
    // Each scripted display ends with its loop pass, so the program's own display must be put back
    // before anything uses the pointer again.
    set_display(&program.display());
}

TEST_F(KtfuncsTest, ChkUpperOnlyChangesLowercaseLettersWhileForced) {
    struct Case {
        const char* name;
        int force_up;
        int in;
        int out;
    };
    // Backquote and brace are the neighbours of a and z in ASCII, so they catch a range that is
    // off by one at either end.
    const Case cases[] = {
        {"a", 1, 'a', 'A'},
        {"z", 1, 'z', 'Z'},
        {"backquote before a", 1, '`', '`'},
        {"brace after z", 1, '{', '{'},
        {"capital", 1, 'Q', 'Q'},
        {"high character", 1, 0xE1, 0xE1},
        {"not forced", 0, 'a', 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt.force_up = c.force_up;
        EXPECT_EQ(chk_upper(c.in), c.out);
    }
}
