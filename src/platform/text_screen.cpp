// SPDX-License-Identifier: MIT
// The text screen's data operations.
#include "platform/text_screen.h"

// Turns the grid into a flat byte image and back, and scrolls or fills it in place, touching
// memory only.
void TextScreen::copy_out(uint8_t (&buf)[kScreenBytes]) const {
    uint8_t* out = buf;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenCols; ++col) {
            *out++ = cells_[row][col].ch;
            *out++ = cells_[row][col].attr;
        }
}

void TextScreen::copy_in(const uint8_t (&buf)[kScreenBytes]) {
    const uint8_t* in = buf;
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenCols; ++col) {
            // Same order as copy_out, so a round trip is lossless: row 1, column 2 (from 0) starts
            // at byte (1 * 80 + 2) * 2 = 164.
            cells_[row][col].ch = *in++;
            cells_[row][col].attr = *in++;
        }
}

void TextScreen::scroll_up(int left, int top, int right, int bottom, uint8_t attr) {
    // Going down, each row is read before it is overwritten; going up would copy the bottom row
    // everywhere. With top equal to bottom nothing moves and the row is just blanked.
    for (int row = top; row < bottom; ++row)
        for (int col = left; col <= right; ++col) at(col, row) = at(col, row + 1);
    for (int col = left; col <= right; ++col) at(col, bottom) = Cell{' ', attr};
}

void TextScreen::fill(uint8_t ch, uint8_t attr) {
    for (auto& line : cells_)
        for (auto& cell : line) cell = Cell{ch, attr};
}

TextScreen& text_screen() {
    // Built on the first call, with blanks of attribute 0x07; callers share it by reference.
    static TextScreen screen;
    return screen;
}
