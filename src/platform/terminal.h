// SPDX-License-Identifier: MIT
// The terminal display (ncursesw): the text screen in CP437 glyphs and DOS colours, keys
// decoded into BIOS keys.
#pragma once
#include <memory>

#include "platform/display.h"

// Why no terminal display could be made.
enum class TerminalProblem {
    None,
    NoTerminal,          // no terminal to draw on: standard output is none and /dev/tty opens none
    NoCursorAddressing,  // TERM names a terminal that cannot position the cursor (dumb)
};

// Takes over the terminal: keys from standard input (a terminal), screens to standard output
// when it is a terminal, else to the controlling terminal /dev/tty. Returns nullptr and sets
// problem when it cannot; nothing has been drawn then.
std::unique_ptr<Display> make_terminal_display(TerminalProblem& problem);
// Restores the terminal if a terminal display took it; safe to call more than once.
void terminal_restore();
