// String helpers for the adapters and the screen primitives the screens draw with.
#pragma once

// Key codes gkey returns for the keys the screens test.
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_UP = 199;    // scan 72 + 127
constexpr int KEY_DOWN = 207;  // scan 80 + 127
constexpr int KEY_F1 = 186;    // scan 59 + 127

// The four frame sets, six characters each: top-left, top-right, bottom-right, bottom-left,
// horizontal, vertical.
//   set 0 double lines, set 1 single lines, set 2 double horizontal/single vertical,
//   set 3 single horizontal/double vertical.
extern const char box_chars[25];

// Removes trailing blanks (code 32 only), overwriting each with a zero byte.
void str_trim(char* strg);

// Keeps `length` characters of strg from index `start` (length 0: through the end), in place.
// The result holds at most 80 characters; start must not lie beyond the end of the string.
void substr(char* strg, int start, int length);

// Draws a frame of set `which` (0..3) with corners (x1, y1) and (x2, y2), window-relative.
// The inside is not touched; the cursor is left after the bottom-right corner.
void box_shell(int x1, int y1, int x2, int y2, int which);

// Draws the drop shadow of the rectangle (x, y)-(x1, y1): type1 into each cell of the row
// below it (shifted two columns right), type2 twice into each row of the two columns to its
// right. Both texts are used as cprintf formats.
void shadow(int x, int y, int x1, int y1, const char* type1, const char* type2);

// Waits for one BIOS key: an extended key returns scan + 127 (mod 256) and sets
// kt.extended_key; other keys return their character through chk_upper.
unsigned char gkey();

// Upper-cases a to z while kt.force_up is 1; everything else is returned unchanged.
int chk_upper(int ch);
