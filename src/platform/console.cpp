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

namespace {

constexpr size_t kFormatted = 1024;  // what cprintf writes at most, with the terminator

// Writes s as cprintf would write "%s" with it: cut at the formatting buffer's size.
int put_text(const char* s) {
    size_t n = 0;
    for (; s[n] != '\0'; ++n)
        if (n < kFormatted - 1) putch(static_cast<unsigned char>(s[n]));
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

void console_reset() {
    con = Console{};
    text_screen().fill(' ', LIGHTGRAY);
}
