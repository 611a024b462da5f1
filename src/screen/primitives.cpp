// Screen primitives: box_shell, shadow, gkey and the small writers the screens share.
#include "screen/primitives.h"

#include "core/state.h"
#include "core/strings.h"
#include "platform/console.h"
#include "platform/keyboard.h"

void box_shell(int x1, int y1, int x2, int y2, LineSet which) {
    const FrameSet& set = frame_set(which);
    gotoxy(x1, y1);
    putch(set.top_left);
    for (int i = 0; i < x2 - x1 - 1; ++i) putch(set.horizontal);
    putch(set.top_right);
    for (int row = y1 + 1; row <= y2 - 1; ++row) {
        gotoxy(x1, row);
        putch(set.vertical);
        gotoxy(x2, row);
        putch(set.vertical);
    }
    gotoxy(x1, y2);
    putch(set.bottom_left);
    for (int i = 0; i < x2 - x1 - 1; ++i) putch(set.horizontal);
    putch(set.bottom_right);
}

void shadow(int x, int y, int x1, int y1, const char* type1, const char* type2) {
    gotoxy(x + 2, y1 + 1);
    repeat(type1, x1 - x + 1);
    for (int row = y1; row >= y + 1; --row) {
        gotoxy(x1 + 1, row);
        repeat(type2, 2);
    }
    gotoxy(x1 + 1, y);
}

unsigned char gkey() {
    kt.extended_key = 0;
    BiosKey key = bios_read_key();
    if (key.ch == 0) {
        kt.extended_key = 1;
        return static_cast<unsigned char>((key.scan + 127) % 256);
    }
    return static_cast<unsigned char>(chk_upper(key.ch) % 256);
}

void repeat(const char* s, int times) {
    for (int i = 0; i < times; ++i) cputs(s);
}
