// The conio-style console: all writing to the text screen goes through here.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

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

int win_width() { return con.win.right - con.win.left + 1; }
int win_height() { return con.win.bottom - con.win.top + 1; }

void line_feed() {
    if (con.row < win_height()) {
        ++con.row;
    } else {
        text_screen().scroll_up(con.win.left, con.win.top, con.win.right, con.win.bottom, con.attr);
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
    TextScreen& s = text_screen();
    for (int row = con.win.top; row <= con.win.bottom; ++row)
        for (int col = con.win.left; col <= con.win.right; ++col) s.at(col, row) = Cell{' ', con.attr};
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
    text_screen().at(con.win.left + con.col - 1, con.win.top + con.row - 1) =
        Cell{static_cast<uint8_t>(ch), con.attr};
    if (++con.col > win_width()) {
        con.col = 1;
        line_feed();
    }
}

void cputs(const char* s) {
    while (*s) putch(static_cast<unsigned char>(*s++));
}

int cprintf(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return n;
    cputs(buf);
    return n;
}

void screen_copy_out(uint8_t* buf) { text_screen().copy_out(buf); }
void screen_copy_in(const uint8_t* buf) { text_screen().copy_in(buf); }

CursorState console_cursor() {
    return CursorState{con.win.left + con.col - 1, con.win.top + con.row - 1, con.shape};
}

WindowRect console_window() { return con.win; }

void console_reset() {
    con = Console{};
    text_screen().fill(' ', LIGHTGRAY);
}
