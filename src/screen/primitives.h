// SPDX-License-Identifier: MIT
// The primitives the screens draw with: line frames, drop shadows, text placing, key reading.
#pragma once
#include "core/strings.h"
#include "core/styles.h"

// Codes gkey returns for the keys the screens test.
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyUp = 199;    // scan 72 + 127
constexpr int kKeyDown = 207;  // scan 80 + 127

// Draws a frame of line set `which` with corners (left, top) and (right, bottom),
// window-relative. The inside is not touched; the cursor is left after the bottom-right corner.
void box_shell(int left, int top, int right, int bottom, LineSet which);

// Draws the drop shadow of the rectangle (left, top)-(right, bottom): below into each cell of
// the row under it (shifted two columns right), beside twice into each row of the two columns
// to its right. Both are written as plain text; the cursor is left at (right + 1, top).
void shadow(int left, int top, int right, int bottom, const char* below, const char* beside);

// Waits for one BIOS key: an extended key returns scan + 127 (mod 256); other keys return
// their character through chk_upper.
unsigned char gkey();

// Writes s `times` times at the cursor.
void repeat(const char* s, int times);

// Writes s at (col, row) of the window; the cursor is left after it.
void put_at(int col, int row, const char* s);

// Writes s on a row of the window with its middle at column `centre` (it starts at
// centre - length / 2); the cursor is left after it.
void put_centred(int centre, int row, const char* s);
