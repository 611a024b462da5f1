// SPDX-License-Identifier: MIT
// The conio-style console: all writing to the text screen goes through here.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/text_screen.h"

namespace {

struct Console {
    WindowRect win;
    int col = 1;  // window-relative
    int row = 1;
    uint8_t attr = LIGHTGRAY;
    CursorShape shape = CursorShape::Normal;
};

Console con;
// Off while the display shows no screen: the cells are then not written, since nothing can
// see them; window, cursor, colours and shape are kept as ever.
bool cells_on = true;

int win_width() { return con.win.right - con.win.left + 1; }
int win_height() { return con.win.bottom - con.win.top + 1; }

void line_feed() {
    if (con.row < win_height()) {
        ++con.row;
    } else if (cells_on) {
        text_screen().scroll_up(con.win.left, con.win.top, con.win.right, con.win.bottom, con.attr);
    }
}

// Where the cursor ends after n plain characters, as n single writes would leave it: each
// write past the right edge returns to the next row, and the last row scrolls in place.
void advance(size_t n) {
    const size_t width = static_cast<size_t>(win_width());
    const size_t pos = static_cast<size_t>(con.col - 1) + n;
    const size_t rows = pos / width;
    con.col = static_cast<int>(pos % width) + 1;
    const size_t room = static_cast<size_t>(win_height() - con.row);
    con.row += static_cast<int>(rows < room ? rows : room);
}

// Writes n characters of s that hold no control character putch treats specially.
void put_plain(const char* s, size_t n) {
    if (!cells_on) {
        advance(n);
        return;
    }
    for (size_t i = 0; i < n; ++i) putch(static_cast<unsigned char>(s[i]));
}

// Writes the first n characters of the zero-terminated s with putch's rules, plain runs in
// one step.
void put_span(const char* s, size_t n) {
    while (n > 0) {
        size_t run = std::strcspn(s, "\n\r\a\b");
        if (run > n) run = n;
        put_plain(s, run);
        if (run == n) return;
        putch(static_cast<unsigned char>(s[run]));
        s += run + 1;
        n -= run + 1;
    }
}

}  // namespace

void window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right || top > bottom)
        return;
    con.win = WindowRect{left, top, right, bottom};
    con.col = 1;
    con.row = 1;
}

void gotoxy(int col, int row) {
    if (col < 1 || row < 1 || col > win_width() || row > win_height()) return;
    con.col = col;
    con.row = row;
}

int wherex() { return con.col; }
int wherey() { return con.row; }

void textcolor(int c) { con.attr = static_cast<uint8_t>((con.attr & 0x70) | (c & 0x8F)); }
void textbackground(int c) { con.attr = static_cast<uint8_t>((con.attr & 0x8F) | ((c & 7) << 4)); }
void textattr(int attr) { con.attr = static_cast<uint8_t>(attr); }
uint8_t current_attribute() { return con.attr; }

void clrscr() {
    if (cells_on) {
        TextScreen& s = text_screen();
        for (int row = con.win.top; row <= con.win.bottom; ++row)
            for (int col = con.win.left; col <= con.win.right; ++col) s.at(col, row) = Cell{' ', con.attr};
    }
    con.col = 1;
    con.row = 1;
}

void set_cursor_shape(CursorShape shape) { con.shape = shape; }

void putch(int ch) {
    switch (ch) {
    case '\n': line_feed(); return;
    case '\r': con.col = 1; return;
    case '\a': return;
    case '\b':
        if (con.col > 1) --con.col;
        return;
    default: break;
    }
    if (cells_on)
        text_screen().at(con.win.left + con.col - 1, con.win.top + con.row - 1) =
            Cell{static_cast<uint8_t>(ch), con.attr};
    if (++con.col > win_width()) {
        con.col = 1;
        line_feed();
    }
}

void cputs(const char* s) { put_span(s, std::strlen(s)); }

namespace {

constexpr size_t kFormatted = 1024;  // what cprintf writes at most, with the terminator

// Writes s as cprintf would write "%s" with it: cut at the formatting buffer's size.
int put_text(const char* s) {
    size_t n = std::strlen(s);
    put_span(s, n < kFormatted - 1 ? n : kFormatted - 1);
    return static_cast<int>(n);
}

}  // namespace

// The screens write most of their text one character or one string at a time ("%c", "%s",
// or text without a conversion); those skip the formatter, with the same result.
int cprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = -1;
    bool done = true;
    if (std::strcmp(fmt, "%c") == 0) {
        int ch = static_cast<unsigned char>(va_arg(ap, int));
        if (ch != '\0') putch(ch);
        n = 1;
    } else if (std::strchr(fmt, '%') == nullptr) {
        n = put_text(fmt);
    } else if (std::strcmp(fmt, "%s") == 0) {
        va_list probe;
        va_copy(probe, ap);
        const char* s = va_arg(probe, const char*);
        va_end(probe);
        if (s) n = put_text(s);
        else done = false;
    } else {
        done = false;
    }
    if (!done) {
        char buf[kFormatted];
        n = std::vsnprintf(buf, sizeof buf, fmt, ap);
        if (n >= 0) cputs(buf);
    }
    va_end(ap);
    return n;
}

void screen_copy_out(uint8_t (&buf)[kScreenBytes]) { text_screen().copy_out(buf); }
void screen_copy_in(const uint8_t (&buf)[kScreenBytes]) { text_screen().copy_in(buf); }

CursorState console_cursor() {
    return CursorState{con.win.left + con.col - 1, con.win.top + con.row - 1, con.shape};
}

WindowRect console_window() { return con.win; }

void console_keep_cells(bool on) { cells_on = on; }

bool console_keeps_cells() { return cells_on; }

void console_reset() {
    con = Console{};
    text_screen().fill(' ', LIGHTGRAY);
}
