// SPDX-License-Identifier: MIT
// The preview menu and the six full-screen previews of the frame styles; the screen under
// the menu and the menu under a preview are saved and put back byte for byte.
#include "screen/samples.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/version.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screen/menu_box.h"
#include "screen/primitives.h"

namespace {

uint8_t original_screen[kScreenBytes];
uint8_t sample_screen[kScreenBytes];

constexpr auto stitles = entries_of(kFrameRecords, &FrameRecord::sample_label);

constexpr MenuBox sample_box = {20, 9, 40, 12, "Quoting Samples Menu", "\xB2", stitles.data(), kFrameStyles, GREEN};

constexpr const char* textstr = "On 04-23-96 Dale Brook wrote to Nora Whitfield";
constexpr const char* exitstr = "Press any key to continue...";
constexpr const char* exitkey = "[ Esc Exits ]";
constexpr const char* line3 = "when you select this style.  The shadow is optional.  Just";
constexpr const char* line4 = "picture the style you want.  These samples here are being given";
constexpr const char* line5 = "here with Shadow style #4.";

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

// Draws one preview, waits for one key and puts the preview menu back. The text inside the
// Computer Paper frame stands one column further in, clear of the sprocket strip.
void show_preview(const FrameRecord& r) {
    char title[60], line1[40], line2[80];
    std::snprintf(title, sizeof title, "[ %s ]", r.title);
    std::snprintf(line1, sizeof line1, "This is Sample #%d", r.number);
    std::snprintf(line2, sizeof line2, "This is what %s will look like", r.title);
    const bool paper = r.decoration == Decoration::ComputerPaper;
    const int text_col = paper ? 7 : 6;
    const int label_col = paper ? 54 : 56;

    screen_copy_out(sample_screen);
    window(1, 1, 80, 25);
    textcolor(WHITE);
    textbackground(BLUE);
    clrscr();

    textcolor(LIGHTCYAN);
    box_shell(1, 2, 80, 17, LineSet::Single);
    textcolor(YELLOW);
    put_centred(40, 2, title);
    textcolor(WHITE);
    put_at(5, 4, textstr);

    textcolor(LIGHTRED);
    box_shell(4, 5, 74, 14, r.lines);
    if (r.decoration == Decoration::ComputerPaper) decorate_computer_paper();
    if (r.decoration == Decoration::Windows) decorate_windows();
    textcolor(r.preview_shadow);
    shadow(4, 5, 74, 14, "\xDF", "\xDB");

    textcolor(WHITE);
    put_at(text_col, 7, line1);
    put_at(text_col, 8, line2);
    put_at(text_col, 9, line3);
    put_at(text_col, 10, line4);
    put_at(text_col, 11, line5);
    put_at(label_col, 14, kFrameTitle);

    textcolor(YELLOW + BLINK);
    put_centred(40, 16, exitstr);

    // One plain read: a key without a character leaves its scan code for the next plain read.
    getch_plain();

    clrscr();
    screen_copy_in(sample_screen);
    menu_box_window(sample_box);
}

using PreviewFn = void (*)();
constexpr PreviewFn preview_fns[] = {sample1, sample2, sample3, sample4, sample5, sample6};

}  // namespace

void sample1() { show_preview(kFrameRecords[0]); }
void sample2() { show_preview(kFrameRecords[1]); }
void sample3() { show_preview(kFrameRecords[2]); }
void sample4() { show_preview(kFrameRecords[3]); }
void sample5() { show_preview(kFrameRecords[4]); }
void sample6() { show_preview(kFrameRecords[5]); }

void sample_menu() {
    screen_copy_out(original_screen);
    set_cursor_shape(CursorShape::Hidden);
    draw_menu_box(sample_box);
    textcolor(YELLOW);
    put_centred(sample_box.width / 2, sample_box.height, exitkey);  // on the frame's bottom line
    write_entry(sample_box, 0, true);

    int pos = 0;
    for (int key = gkey(); key != kKeyEsc; key = gkey()) {
        if (key == kKeyEnter)
            preview_fns[pos]();
        else
            pos = move_highlight(sample_box, pos, key);
    }

    screen_copy_in(original_screen);
    textbackground(BLACK);
    window(1, 1, 80, 25);
}

void samples_reset() {
    std::memset(original_screen, 0, sizeof original_screen);
    std::memset(sample_screen, 0, sizeof sample_screen);
}
