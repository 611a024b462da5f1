// SPDX-License-Identifier: MIT
// A conio-style console over the text screen: window, cursor, colours, formatted output.
#pragma once
#include <cstdint>

#include "platform/dos_colours.h"
#include "platform/text_screen.h"

enum class CursorShape { Hidden, Normal };

// Where the cursor stands (absolute 1-based screen position) and how it looks.
struct CursorState {
    int col = 1;
    int row = 1;
    CursorShape shape = CursorShape::Normal;
};

// The current window, given as absolute 1-based screen coordinates.
struct WindowRect {
    int left = 1, top = 1, right = 80, bottom = 25;
};

// Makes the rectangle the text window and homes the cursor in it; an invalid rectangle is ignored.
void window(int left, int top, int right, int bottom);
// Moves the cursor to a window-relative position; a position outside the window is ignored.
void gotoxy(int col, int row);
// Window-relative cursor position.
int wherex();
int wherey();
// Sets the foreground (low four bits) and the blink bit from c; the background stays.
void textcolor(int c);
// Sets the background (c & 7); foreground and blink stay.
void textbackground(int c);
// Sets the whole attribute byte.
void textattr(int attr);
// The current attribute byte (the text-information query).
uint8_t current_attribute();
// Fills the window with blanks in the current attribute and homes the cursor.
void clrscr();
void set_cursor_shape(CursorShape shape);

// Writes one character at the cursor with the DOS console rules: '\n' moves down without a
// carriage return, '\r' returns to the left edge, '\a' is ignored, '\b' moves back one column;
// other bytes are stored and advance the cursor, wrapping at the window's right edge and
// scrolling the window after its bottom-right cell.
void putch(int ch);
// Writes a zero-terminated string with putch.
void cputs(const char* s);
// Formats like printf and writes the result with putch; output is cut at 1024 bytes.
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Whole-screen copies of the 4000 bytes of cells, in video-memory order.
void screen_copy_out(uint8_t (&buf)[kScreenBytes]);
void screen_copy_in(const uint8_t (&buf)[kScreenBytes]);

// For the display and for tests.
CursorState console_cursor();
WindowRect console_window();
// Puts the console back to its start: whole-screen window, light gray on black, cursor at home.
// Whether the cells are kept stays as it is.
void console_reset();
// Whether writing stores characters in the text screen. With false (a display that shows no
// screen) the cells are left as they are and only window, cursor, colours and shape change,
// exactly as with true; the cells are then stale until a reset.
void console_keep_cells(bool on);
bool console_keeps_cells();
