// SPDX-License-Identifier: MIT
// The menu bar in the opening screen's lower panel and the two pick-list menus that choose
// the frame style and the shadow style of the quote header.
#include "screen/menus.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/menu_box.h"
#include "screen/primitives.h"
#include "screen/samples.h"

namespace {

constexpr auto border_opts = entries_of(kFrameRecords, &FrameRecord::menu_label);
constexpr auto shadow_opts = entries_of(kShadowRecords, &ShadowRecord::menu_label);

// The two pick lists stand in the same place, over the logo panel.
constexpr MenuBox border_box = {25, 9, 30, 11, "Quoting Menu", "\xB0", border_opts.data(), kFrameStyles, CYAN};
constexpr MenuBox shadow_box = {25, 9, 30, 11, "Shadow Menu", "\xB0", shadow_opts.data(), kShadowStyles, CYAN};

constexpr const char* bar_text = "[Q]uote Menu     Use [D]efaults     [S]amples     [E]xit  ";

// The bar's hot keys and where they stand on row 21.
struct HotKey {
    int col;
    const char* label;
};
constexpr HotKey hot_keys[] = {
    {11, "[Q]"},
    {32, "[D]"},
    {47, "[S]"},
    {61, "[E]"},
};

// The backdrop's lines that run on under the shadow, dimmed with it: the logo's stroke on
// row 16 and the lower panel's top line on row 20.
void dim_backdrop_lines() {
    textcolor(DARKGRAY);
    put_at(31, 8, "\xCD\xCD");
    gotoxy(1, 12);
    repeat("\xCD", 32);
}

// Shows a pick list and returns the entry taken with Enter.
int pick_list(const MenuBox& box) {
    const uint8_t attr = current_attribute();
    draw_menu_box(box);
    dim_backdrop_lines();
    write_entry(box, 0, true);

    int pos = 0;
    for (int key = gkey(); key != kKeyEnter; key = gkey()) pos = move_highlight(box, pos, key);

    textcolor(attr & 0x8F);
    textbackground(BLACK);
    window(1, 1, 80, 25);
    return pos;
}

void draw_bar() {
    gotoxy(11, 21);
    repeat(" ", 58);
    textcolor(LIGHTCYAN);
    put_at(11, 21, bar_text);
    textcolor(WHITE);
    for (const HotKey& k : hot_keys) put_at(k.col, 21, k.label);
    textcolor(LIGHTCYAN);
    gotoxy(11, 21);
    set_cursor_shape(CursorShape::Hidden);
}

}  // namespace

FrameStyle border_menu() { return static_cast<FrameStyle>(pick_list(border_box)); }

ShadowStyle shadow_menu() { return static_cast<ShadowStyle>(pick_list(shadow_box)); }

namespace {

// The bar's loop; with esc_leaves, Esc ends it with false and chosen as it was.
bool menu_bar(Styles defaults, bool esc_leaves, Styles& chosen) {
    window(1, 1, 80, 25);
    draw_bar();
    Styles picked = defaults;
    bool done = false, left = false;
    while (!done) {
        // A key without a character arrives as 0, then its scan code, which is matched too.
        int key = getch_plain();
        if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
        switch (key) {
        case 'Q':
            picked.frame = border_menu();
            picked.shadow = shadow_menu();
            done = true;
            break;
        case 'D':
        case 'E': done = true; break;
        case 'S': sample_menu(); break;
        case kKeyEsc: done = left = esc_leaves; break;
        default: break;
        }
    }
    set_cursor_shape(CursorShape::Normal);
    if (!left) chosen = picked;
    return !left;
}

}  // namespace

Styles do_menu(Styles defaults) {
    Styles chosen = defaults;
    menu_bar(defaults, false, chosen);
    return chosen;
}

bool do_menu_or_leave(Styles defaults, Styles& chosen) { return menu_bar(defaults, true, chosen); }
