// The preview menu and the six full-screen previews of the frame styles; the screen under
// the menu and the menu under a preview are saved and put back byte for byte.
#include "screen/samples.h"

#include <cstdint>

#include "core/version.h"
#include "platform/console.h"
#include "screen/primitives.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace {

uint8_t original_screen[kScreenBytes];
uint8_t sample_screen[kScreenBytes];

constexpr const char* stitles[] = {
    "   Double Vertical/Single Horizontal  ",
    "   Single Vertical/Double Horizontal  ",
    "   Double Vertical/Double Horizontal  ",
    "   Single Vertical/Single Horizontal  ",
    "            Computer Paper            ",
    "                Windows               ",
};

constexpr const char* qtitle = "Quoting Samples Menu";
constexpr const char* textstr = "On 04-23-96 Dale Brook wrote to Nora Whitfield";
constexpr const char* exitstr = "Press any key to continue...";
constexpr const char* exitkey = "[ Esc Exits ]";
constexpr const char* line3 = "when you select this style.  The shadow is optional.  Just";
constexpr const char* line4 = "picture the style you want.  These samples here are being given";
constexpr const char* line5 = "here with Shadow style #4.";

enum class Decoration { None, ComputerPaper, Windows };

// What differs between the six previews.
struct Preview {
    FrameStyle style;
    const char* title;
    const char* line1;
    const char* line2;
    int shadow_color;
    int text_col;
    int label_col;
    Decoration decoration;
};

constexpr Preview previews[] = {
    {FrameStyle::DoubleVertical, "[ Double Vertical/Single Horizontal ]", "This is Sample #1",
     "This is what Double Vertical/Single Horizontal will look like", LIGHTGREEN, 6, 56, Decoration::None},
    {FrameStyle::DoubleHorizontal, "[ Single Vertical/Double Horizontal ]", "This is Sample #2",
     "This is what Single Vertical/Double Horizontal will look like", LIGHTBLUE, 6, 56, Decoration::None},
    {FrameStyle::Double, "[ Double Vertical/Double Horizontal ]", "This is Sample #3",
     "This is what Double Vertical/Double Horizontal will look like", LIGHTCYAN, 6, 56, Decoration::None},
    {FrameStyle::Single, "[ Single Vertical/Single Horizontal ]", "This is Sample #4",
     "This is what Single Vertical/Single Horizontal will look like", LIGHTMAGENTA, 6, 56, Decoration::None},
    {FrameStyle::ComputerPaper, "[ Computer Paper ]", "This is Sample #5",
     "This is what Computer Paper will look like", LIGHTGREEN, 7, 54, Decoration::ComputerPaper},
    {FrameStyle::Windows, "[ Windows ]", "This is Sample #6",
     "This is what Windows will look like", CYAN, 6, 56, Decoration::Windows},
};

constexpr int entry_col = 2;  // window column of the 38-character entries
constexpr int first_row = 5;  // window row of entry 0



void put_at(int col, int row, const char* s) {
    gotoxy(col, row);
    cprintf("%s", s);
}

// Sprocket holes: a strip of holes and a rule inside each side of the sample frame.
void decorate_computer_paper() {
    textcolor(LIGHTRED);
    put_at(6, 5, "\xC2");
    put_at(72, 5, "\xC2");
    put_at(6, 14, "\xC1");
    put_at(72, 14, "\xC1");
    for (int row = 6; row <= 13; ++row) {
        put_at(5, row, "o\xB3");
        put_at(72, row, "\xB3o");
    }
}

// Control boxes on the title bar and the two scroll bars of a window.
void decorate_windows() {
    textcolor(YELLOW);
    put_at(6, 5, "[\xFE]");
    textcolor(LIGHTGREEN);
    put_at(70, 5, "[\xFE]");
    for (int row = 6; row <= 13; ++row) {
        if (row == 8) {
            textcolor(WHITE);
            put_at(74, row, "\xB2");
        } else {
            textcolor(LIGHTCYAN);
            put_at(74, row, "\xB0");
        }
    }
    textcolor(LIGHTMAGENTA);
    gotoxy(5, 14);
    repeat("\xB0", 28);
    cprintf("\xFE");
    repeat("\xB0", 22);
}

// Draws one preview, waits for one key and puts the preview menu back.
int show_preview(const Preview& p) {
    screen_copy_out(sample_screen);
    window(1, 1, 80, 25);
    textcolor(WHITE);
    textbackground(BLUE);
    clrscr();

    textcolor(LIGHTCYAN);
    box_shell(1, 2, 80, 17, LineSet::Single);
    textcolor(YELLOW);
    put_at(40 - text_len(p.title) / 2, 2, p.title);
    textcolor(WHITE);
    put_at(5, 4, textstr);

    textcolor(LIGHTRED);
    box_shell(4, 5, 74, 14, line_set_of(p.style));
    if (p.decoration == Decoration::ComputerPaper) decorate_computer_paper();
    if (p.decoration == Decoration::Windows) decorate_windows();
    textcolor(p.shadow_color);
    shadow(4, 5, 74, 14, "\xDF", "\xDB");

    textcolor(WHITE);
    put_at(p.text_col, 7, p.line1);
    put_at(p.text_col, 8, p.line2);
    put_at(p.text_col, 9, line3);
    put_at(p.text_col, 10, line4);
    put_at(p.text_col, 11, line5);
    put_at(p.label_col, 14, kFrameTitle);

    textcolor(YELLOW + BLINK);
    put_at(40 - text_len(exitstr) / 2, 16, exitstr);

    // One plain read: a key without a character leaves its scan code for the next plain read.
    getch_plain();

    clrscr();
    screen_copy_in(sample_screen);
    window(20, 9, 61, 23);
    return 1;
}

void write_entry(int pos, int fg, int bg) {
    textcolor(fg);
    textbackground(bg);
    put_at(entry_col, first_row + pos, stitles[pos]);
}

void draw_sample_menu() {
    window(20, 9, 60, 21);
    clrscr();
    textcolor(LIGHTCYAN);
    box_shell(1, 1, 40, 12, LineSet::DoubleVertical);
    textcolor(YELLOW);
    put_at(20 - text_len(exitkey) / 2, 12, exitkey);

    textcolor(DARKGRAY);
    window(20, 9, 61, 23);
    shadow(1, 1, 40, 12, "\xB2", "\xB2");

    textcolor(LIGHTCYAN);
    textbackground(LIGHTGRAY);
    gotoxy(1, 1);
    cprintf("\xD6");
    repeat("\xC4", 38);
    cprintf("\xB7");
    put_at(1, 2, "\xBA");
    gotoxy(2, 2);
    repeat(" ", 38);
    put_at(40, 2, "\xBA");
    textcolor(BLUE);
    put_at(20 - text_len(qtitle) / 2, 2, qtitle);
    textcolor(LIGHTCYAN);
    put_at(1, 3, "\xC7");
    put_at(40, 3, "\xB6");
    gotoxy(2, 3);
    repeat("\xC4", 38);

    textbackground(BLACK);
    for (int j = 0; j < 6; ++j) write_entry(j, LIGHTCYAN, BLACK);
}

using PreviewFn = int (*)();
constexpr PreviewFn preview_fns[] = {sample1, sample2, sample3, sample4, sample5, sample6};

}  // namespace

int sample1() { return show_preview(previews[0]); }
int sample2() { return show_preview(previews[1]); }
int sample3() { return show_preview(previews[2]); }
int sample4() { return show_preview(previews[3]); }
int sample5() { return show_preview(previews[4]); }
int sample6() { return show_preview(previews[5]); }

void sample_menu() {
    screen_copy_out(original_screen);
    set_cursor_shape(CursorShape::Hidden);
    draw_sample_menu();
    write_entry(0, WHITE, GREEN);
    int pos = 0;
    int good = 0;

    while (!good) {
        switch (gkey()) {
        case kKeyEnter: preview_fns[pos](); break;
        case kKeyEsc: good = 1; break;
        case kKeyDown:
            write_entry(pos, LIGHTCYAN, BLACK);
            pos = pos < 5 ? pos + 1 : 0;
            write_entry(pos, WHITE, GREEN);
            break;
        case kKeyUp:
            write_entry(pos, LIGHTCYAN, BLACK);
            pos = pos > 0 ? pos - 1 : 5;
            write_entry(pos, WHITE, GREEN);
            break;
        default: break;
        }
    }

    screen_copy_in(original_screen);
    textbackground(BLACK);
    window(1, 1, 80, 25);
}
