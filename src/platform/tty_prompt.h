// SPDX-License-Identifier: MIT
// A terminal too small for the screens: its size, and a one-line question answered with
// Enter or Esc, asked without curses.
#pragma once

// The size of the terminal the screens would go to (standard output, else /dev/tty); false
// when there is none or it does not tell.
bool terminal_size(int& cols, int& rows);

// How the user answered the question.
enum class TtyAnswer {
    Enter,      // Enter (CR or LF)
    Esc,        // Esc alone, not the start of a key's sequence
    Interrupt,  // Ctrl-C, or a caught interrupt or termination signal
    Ended,      // end of input, or no terminal to ask on
};

// Writes line on a line of its own on the terminal, then reads keys from standard input in raw
// mode, without echo, until Enter, Esc, Ctrl-C or the end of input; other keys (arrow keys and
// the like included) are passed over. The terminal's modes are put back before it returns.
TtyAnswer ask_enter_or_esc(const char* line);
