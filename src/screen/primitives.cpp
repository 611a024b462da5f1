// SPDX-License-Identifier: MIT
// Screen primitives: box_shell, shadow, gkey and the small writers the screens share.
#include "screen/primitives.h"

#include <cstring>

#include "core/strings.h"
#include "platform/console.h"
#include "platform/keyboard.h"

void box_shell(int left, int top, int right, int bottom, LineSet which) {
    const FrameSet& set = frame_set(which);
    const char horizontal[] = {set.horizontal, '\0'};
    gotoxy(left, top);
    putch(set.top_left);
    repeat(horizontal, right - left - 1);
    putch(set.top_right);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        gotoxy(left, row);
        putch(set.vertical);
        gotoxy(right, row);
        putch(set.vertical);
    }
    gotoxy(left, bottom);
    putch(set.bottom_left);
    repeat(horizontal, right - left - 1);
    putch(set.bottom_right);
}

void shadow(int left, int top, int right, int bottom, const char* below, const char* beside) {
    gotoxy(left + 2, bottom + 1);
    repeat(below, right - left + 1);
    // The rows go from the bottom up and stop short of the top one, so the shadow starts one row
    // lower than the frame.
    for (int row = bottom; row >= top + 1; --row) {
        gotoxy(right + 1, row);
        repeat(beside, 2);
    }
    gotoxy(right + 1, top);
}

unsigned char gkey() {
    BiosKey key = bios_read_key();
    if (key.ch == 0) {
        // The sum wraps at 256 to fit a byte: scan 72 gives 199, while scan 133 gives 260 - 256 =
        // 4.
        return static_cast<unsigned char>((key.scan + 127) % 256);
    }
    return static_cast<unsigned char>(chk_upper(key.ch) % 256);
}

void repeat(const char* s, int times) {
    // A single character goes out a row's worth at a time: the same writes, fewer calls.
    if (s[0] != '\0' && s[1] == '\0') {
        // Room for eighty characters and the terminator: 200 repeats go out as 80, 80 and 40, and
        // a count of zero or less writes nothing.
        char run[81];
        while (times > 0) {
            const int n = times < 80 ? times : 80;
            std::memset(run, s[0], static_cast<size_t>(n));
            run[n] = '\0';
            cputs(run);
            times -= n;
        }
        return;
    }
    for (int n = 0; n < times; ++n) cputs(s);
}

void put_at(int col, int row, const char* s) {
    gotoxy(col, row);
    // The text is an argument and not the format, so a percent sign in it is printed as it stands.
    cprintf("%s", s);
}

// The halved length rounds down: 45 characters centred on column 40 start at 40 - 22 = 18.
void put_centred(int centre, int row, const char* s) { put_at(centre - text_len(s) / 2, row, s); }
