// SPDX-License-Identifier: MIT
// The shaded box the pick lists and the preview menu are drawn in: a double vertical frame
// with a title bar, a drop shadow and one entry a row, and the highlight that moves over it.
#pragma once

#include <array>
#include <cstddef>

// Where a menu box stands and what it shows.
struct MenuBox {
    int left;                    // screen column of the frame's top-left corner
    int top;                     // screen row of the frame's top-left corner
    int width;                   // the frame's width in cells
    int height;                  // the frame's height in cells
    const char* title;           // centred in the title bar
    const char* shade;           // the shadow's character, below and beside the frame
    const char* const* entries;  // one a row from the frame's fifth row, each width - 2 long
    int count;                   // number of entries
    int highlight_bg;            // background of the highlighted entry; its text is WHITE
};

// Makes the window the box and its shadow, with the frame's top-left corner at (1, 1).
void menu_box_window(const MenuBox& box);

// Clears the box, then draws its frame in LIGHTCYAN, its shadow in DARKGRAY on the current
// background, the title bar (LIGHTCYAN on LIGHTGRAY, the title in BLUE) and every entry plain.
// Leaves menu_box_window(box), LIGHTCYAN on BLACK and the cursor after the last entry.
void draw_menu_box(const MenuBox& box);

// Writes entry pos highlighted (WHITE on highlight_bg) or plain (LIGHTCYAN on BLACK), in the
// window menu_box_window(box) makes; the cursor is left after it.
void write_entry(const MenuBox& box, int pos, bool highlighted);

// On kKeyUp or kKeyDown moves the highlight from entry pos one entry, wrapping around at
// either end: writes the old entry plain, then the new one highlighted. Returns the entry now
// highlighted; other keys leave it at pos and draw nothing.
int move_highlight(const MenuBox& box, int pos, int key);

// A menu's entries made from a table of records, one a record in the table's order: the text
// each holds in `label`.
template <class Record, int N>
constexpr std::array<const char*, N> entries_of(const Record (&records)[N], const char* const Record::*label) {
    std::array<const char*, N> entries{};
    for (int i = 0; i < N; ++i) entries[static_cast<size_t>(i)] = records[i].*label;
    return entries;
}
