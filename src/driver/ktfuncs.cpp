// String helpers (str_trim, substr) and screen primitives (box_shell, shadow, gkey).
#include "driver/ktfuncs.h"

#include <cstring>

#include "driver/state.h"
#include "platform/console.h"
#include "platform/keyboard.h"

// Edits strings in place, draws frames and shadows on the text screen at window coordinates, and
// reads single keys. box_shell takes its characters from the table below, six per set, so set 2
// starts at index 12. gkey and chk_upper share two fields of kt: extended_key goes out with each
// key, force_up decides the case of letters.
const char box_chars[25] =
    "\xC9\xBB\xBC\xC8\xCD\xBA"   // set 0: double lines
    "\xDA\xBF\xD9\xC0\xC4\xB3"   // set 1: single lines
    "\xD5\xB8\xBE\xD4\xCD\xB3"   // set 2: double horizontal, single vertical
    "\xD6\xB7\xBD\xD3\xC4\xBA";  // set 3: single horizontal, double vertical

void str_trim(char* strg) {
    for (int i = static_cast<int>(std::strlen(strg)) - 1; i >= 0 && strg[i] == ' '; --i) strg[i] = '\0';
}

void substr(char* strg, int start, int length) {
    // Holds the 80 characters kept and the closing zero. The result is built here first because
    // source and target lie in the same string.
    char work[81];
    int slen = static_cast<int>(std::strlen(strg));
    if (start > slen) start = slen;
    if (length == 0) length = slen - start;
    int n = 0;
    while (n < length && n < 80 && strg[start + n] != '\0') {
        work[n] = strg[start + n];
        ++n;
    }
    work[n] = '\0';
    std::memcpy(strg, work, static_cast<size_t>(n) + 1);
}

void box_shell(int x1, int y1, int x2, int y2, int which) {
    const char* set = box_chars + 6 * which;
    gotoxy(x1, y1);
    cprintf("%c", set[0]);
    // Only the cells between the corners: x1 = 1 and x2 = 10 give 8 of them, columns 2 to 9.
    for (int i = 0; i < x2 - x1 - 1; ++i) cprintf("%c", set[4]);
    cprintf("%c", set[1]);
    for (int row = y1 + 1; row <= y2 - 1; ++row) {
        gotoxy(x1, row);
        cprintf("%c", set[5]);
        gotoxy(x2, row);
        cprintf("%c", set[5]);
    }
    gotoxy(x1, y2);
    cprintf("%c", set[3]);
    for (int i = 0; i < x2 - x1 - 1; ++i) cprintf("%c", set[4]);
    cprintf("%c", set[2]);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void shadow(int x, int y, int x1, int y1, const char* type1, const char* type2) {
    gotoxy(x + 2, y1 + 1);
    for (int i = 0; i < x1 - x + 1; ++i) cprintf(type1);
    for (int row = y1; row >= y + 1; --row) {
        gotoxy(x1 + 1, row);
        cprintf(type2);
        cprintf(type2);
    }
    gotoxy(x1 + 1, y);
}
#pragma GCC diagnostic pop

unsigned char gkey() {
    // Cleared on every call, so that a plain key does not keep the flag of an earlier extended
    // one. Callers need the flag because a character can have the same value as a shifted scan
    // code, such as 199.
    kt.extended_key = 0;
    BiosKey key = bios_read_key();
    if (key.ch == 0) {
        kt.extended_key = 1;
        return static_cast<unsigned char>((key.scan + 127) % 256);
    }
    return static_cast<unsigned char>(chk_upper(key.ch) % 256);
}

int chk_upper(int ch) {
    if (ch >= 'a' && ch <= 'z' && kt.force_up == 1) return ch - 'a' + 'A';
    return ch;
}
