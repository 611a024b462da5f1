// SPDX-License-Identifier: MIT
// The 80x25 text screen: a flat grid of character/attribute cells, no I/O.
#pragma once
#include <cstdint>

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenBytes = kScreenCols * kScreenRows * 2;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

// Cells in video-memory order: row after row, a character byte then an attribute byte.
class TextScreen {
public:
    // col and row are 1-based screen positions; out-of-range positions are a caller's bug.
    Cell& at(int col, int row) { return cells_[row - 1][col - 1]; }
    const Cell& at(int col, int row) const { return cells_[row - 1][col - 1]; }

    // Copies the 4000 bytes out into buf / in from buf.
    void copy_out(uint8_t (&buf)[kScreenBytes]) const;
    void copy_in(const uint8_t (&buf)[kScreenBytes]);

    // Scrolls the rectangle [left..right] x [top..bottom] up one row, filling the last with blanks of attr.
    void scroll_up(int left, int top, int right, int bottom, uint8_t attr);

    void fill(uint8_t ch, uint8_t attr);

private:
    Cell cells_[kScreenRows][kScreenCols];
};

// The one screen of the run.
TextScreen& text_screen();
