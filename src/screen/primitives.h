// The primitives the screens draw with: line frames, drop shadows, key reading.
#pragma once
#include "core/styles.h"

// Codes gkey returns for the keys the screens test.
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyUp = 199;    // scan 72 + 127
constexpr int kKeyDown = 207;  // scan 80 + 127
constexpr int kKeyF1 = 186;    // scan 59 + 127

// Draws a frame of line set `which` with corners (x1, y1) and (x2, y2), window-relative.
// The inside is not touched; the cursor is left after the bottom-right corner.
void box_shell(int x1, int y1, int x2, int y2, LineSet which);

// Draws the drop shadow of the rectangle (x, y)-(x1, y1): type1 into each cell of the row
// below it (shifted two columns right), type2 twice into each row of the two columns to its
// right. Both are written as plain text.
void shadow(int x, int y, int x1, int y1, const char* type1, const char* type2);

// Waits for one BIOS key: an extended key returns scan + 127 (mod 256) and sets
// kt.extended_key; other keys return their character through chk_upper.
unsigned char gkey();

// Writes s `times` times at the cursor.
void repeat(const char* s, int times);

// The length of a zero-terminated text.
constexpr int text_len(const char* s) {
    int n = 0;
    while (s[n] != '\0') ++n;
    return n;
}
