// SPDX-License-Identifier: MIT
// The opening screen: outer frame, title and credit bands, patterned background, the presenter
// panel, the logo panel and the empty lower panel that the menu bar is written into.
#include "screen/openscr.h"

#include "screen/primitives.h"
#include "core/version.h"
#include "platform/console.h"

namespace {

constexpr const char* intro1 = "An offline mail reader companion";
constexpr const char* intro2 = "Proudly Presents";
constexpr const char* credit_line = "Quote headers framed for your replies";

// The logo, one string a screen row from row 11, starting at column 10, in the line-drawing
// characters that the letters of logo_chars stand for. The letters start at columns 10 (K),
// 21 (-), 25 (T), 33 (A), 42 (M), 52 (R) and 62 (O). R's lower bowl stroke on row 16 runs
// on under the style menus' shadow, which redraws its columns 55 and 56.
constexpr const char* logo[] = {
    "|     rJ       [==T==]    []    []     [] [=====]    [=====]",  // row 11
    "|    rJ           |      rJL7   |L7   rJ| |     L7  rJ     L7",  // row 12
    "|   rJ            |     rJ  L7  | L7 rJ | |      |  |       |",  // row 13
    "E===}      --     |    rJ    L7 |  LYJ  | |      |  |       |",  // row 14
    "E===]             |    |      | |       | |     rJ  |       |",  // row 15
    "|   L7            |    +======+ |       | E====T}   |       |",  // row 16
    "|    L7           |    |      | |       | |    L7   L7     rJ",  // row 17
    "|     L7          |    |      | |       | |     L7   {=====}",  // row 18
};

struct LogoChar {
    char key;
    char cp437;
};

// What each letter of the logo rows stands for.
constexpr LogoChar logo_chars[] = {
    {'|', '\xB3'},  // single vertical
    {'=', '\xCD'},  // double horizontal
    {'-', '\xC4'},  // single horizontal
    {'[', '\xD5'},  // double horizontal, single down: top-left
    {']', '\xB8'},  // top-right
    {'{', '\xD4'},  // bottom-left
    {'}', '\xBE'},  // bottom-right
    {'E', '\xC6'},  // double stroke leaving a single stem to the right
    {'T', '\xD1'},  // double stroke with a single stem below
    {'+', '\xD8'},  // double stroke crossing a single stem
    {'Y', '\xC2'},  // single stroke with a stem below
    {'r', '\xDA'},  // staircase and hook corners
    {'7', '\xBF'},
    {'L', '\xC0'},
    {'J', '\xD9'},
};

// logo_chars by letter, for the drawing loop; letters not in it stand for a blank.
struct GlyphTable {
    char cp437[128];
};

constexpr GlyphTable make_glyph_table() {
    GlyphTable t{};
    for (char& c : t.cp437) c = ' ';
    for (const LogoChar& c : logo_chars) t.cp437[static_cast<unsigned char>(c.key)] = c.cp437;
    return t;
}

constexpr GlyphTable glyph_table = make_glyph_table();

char logo_glyph(char key) {
    const auto k = static_cast<unsigned char>(key);
    return k < sizeof glyph_table.cp437 ? glyph_table.cp437[k] : ' ';
}

constexpr int logo_left = 10;  // screen column of the logo rows
constexpr int logo_top = 11;   // screen row of the first logo row

// Each run of strokes on a row is written in one go; the blanks between runs are skipped,
// so the panel's cleared cells show through.
void draw_logo() {
    int row = logo_top;
    for (const char* line : logo) {
        for (int col = 0; line[col] != '\0';) {
            if (line[col] == ' ') {
                ++col;
                continue;
            }
            char run[64];
            int n = 0;
            gotoxy(logo_left + col, row);
            for (; line[col] != '\0' && line[col] != ' ' && n + 1 < static_cast<int>(sizeof run); ++col)
                run[n++] = logo_glyph(line[col]);
            run[n] = '\0';
            cputs(run);
        }
        ++row;
    }
}

// Everything up to the credit line's last write; none of it moves what that write leaves.
void draw_panels() {
    set_cursor_shape(CursorShape::Hidden);
    window(1, 1, 80, 25);
    textcolor(LIGHTMAGENTA);
    textbackground(BLACK);
    clrscr();
    // Drawn on rows 2 to 25: its last corner scrolls the screen up, so it ends on rows 1 to 24.
    box_shell(1, 2, 80, 25, LineSet::DoubleHorizontal);

    gotoxy(2, 2);
    textcolor(DARKGRAY);
    textbackground(LIGHTGRAY);
    repeat(" ", 78);
    textcolor(BLUE);
    put_centred(40, 2, kProgramName);

    textcolor(LIGHTCYAN);
    textbackground(BLACK);
    for (int row = 3; row <= 22; ++row) {
        gotoxy(2, row);
        repeat("\xB1", 78);
    }

    gotoxy(2, 23);
    textcolor(DARKGRAY);
    textbackground(LIGHTGRAY);
    repeat(" ", 78);
    textcolor(BLUE);
    put_centred(40, 23, credit_line);

    textcolor(LIGHTGREEN);
    textbackground(BLACK);
    box_shell(8, 4, 73, 7, LineSet::DoubleVertical);
    textcolor(LIGHTGRAY);
    shadow(8, 4, 73, 7, "\xB0", "\xB0");

    window(9, 5, 72, 6);
    clrscr();
    textcolor(WHITE);
    put_centred(32, 1, intro1);
    put_centred(32, 2, intro2);

    window(1, 1, 80, 25);
    textcolor(LIGHTGREEN);
    box_shell(8, 10, 73, 19, LineSet::DoubleHorizontal);
    textcolor(LIGHTGRAY);
    shadow(8, 10, 73, 19, "\xB0", "\xB0");

    window(9, 11, 72, 18);
    textcolor(LIGHTCYAN);
    textbackground(BLACK);
    clrscr();
    window(1, 1, 80, 25);
    draw_logo();

    // The lower panel under the logo panel, on rows 20 to 22; the menu bar goes into row 21.
    gotoxy(logo_left - 1, logo_top + 10);
    repeat(" ", 64);
    box_shell(logo_left - 2, logo_top + 9, 73, logo_top + 11, LineSet::DoubleHorizontal);
    textcolor(LIGHTGRAY);
    shadow(logo_left - 2, logo_top + 9, 73, logo_top + 11, "\xB0", "\xB0");
}

}  // namespace

void opening_screen() {
    // Without cells nothing of the drawing stays: the window, colours and cursor below are
    // all it leaves.
    if (console_keeps_cells()) draw_panels();
    window(1, 1, 80, 25);
    textcolor(LIGHTGRAY);
    textbackground(BLACK);
    put_centred(40, 23, credit_line);

    set_cursor_shape(CursorShape::Normal);
}
