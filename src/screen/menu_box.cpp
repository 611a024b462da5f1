// SPDX-License-Identifier: MIT
// The shaded menu box and its moving highlight, shared by the pick lists and the preview menu.
#include "screen/menu_box.h"

#include "platform/console.h"
#include "screen/primitives.h"

namespace {

constexpr int entry_col = 2;  // window column of the entries
constexpr int first_row = 5;  // window row of entry 0

// The top three rows over the frame: its top line, the title row and a tee line under it.
void draw_title_bar(const MenuBox& box) {
    const int inner = box.width - 2;
    textcolor(LIGHTCYAN);
    textbackground(LIGHTGRAY);
    gotoxy(1, 1);
    cprintf("\xD6");
    repeat("\xC4", inner);
    cprintf("\xB7");
    put_at(1, 2, "\xBA");
    gotoxy(2, 2);
    repeat(" ", inner);
    put_at(box.width, 2, "\xBA");
    textcolor(BLUE);
    put_centred(box.width / 2, 2, box.title);
    textcolor(LIGHTCYAN);
    put_at(1, 3, "\xC7");
    put_at(box.width, 3, "\xB6");
    gotoxy(2, 3);
    repeat("\xC4", inner);
}

}  // namespace

void menu_box_window(const MenuBox& box) {
    window(box.left, box.top, box.left + box.width + 1, box.top + box.height + 2);
}

void draw_menu_box(const MenuBox& box) {
    // One cell wider and taller than the frame, so that its last corner does not scroll.
    window(box.left, box.top, box.left + box.width, box.top + box.height);
    clrscr();
    textcolor(LIGHTCYAN);
    box_shell(1, 1, box.width, box.height, LineSet::DoubleVertical);

    textcolor(DARKGRAY);
    menu_box_window(box);
    shadow(1, 1, box.width, box.height, box.shade, box.shade);

    draw_title_bar(box);
    for (int pos = 0; pos < box.count; ++pos) write_entry(box, pos, false);
}

void write_entry(const MenuBox& box, int pos, bool highlighted) {
    textcolor(highlighted ? WHITE : LIGHTCYAN);
    textbackground(highlighted ? box.highlight_bg : BLACK);
    put_at(entry_col, first_row + pos, box.entries[pos]);
}

int move_highlight(const MenuBox& box, int pos, int key) {
    if (key != kKeyUp && key != kKeyDown) return pos;
    const int last = box.count - 1;
    write_entry(box, pos, false);
    if (key == kKeyDown)
        pos = pos < last ? pos + 1 : 0;
    else
        pos = pos > 0 ? pos - 1 : last;
    write_entry(box, pos, true);
    return pos;
}
