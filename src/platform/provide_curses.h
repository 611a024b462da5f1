// SPDX-License-Identifier: MIT
// The one way into curses: wide characters on, and the function-like macros that clash
// with ordinary names taken away. Only the terminal display includes it.
#pragma once
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#undef timeout
// term.h names every capability as a macro; the ones that clash with ordinary names go.
#undef lines
#undef columns
#undef newline
