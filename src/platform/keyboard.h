// SPDX-License-Identifier: MIT
// The BIOS keyboard: one queue of (scan, character) keys fed by the current display.
#pragma once
#include "platform/display.h"

// Waits for one key like BIOS interrupt 16h function 00h. The screen is presented first.
// End of input ends the run with status 1 ("keyboard input ended" on standard error);
// a pending interrupt or termination signal ends it with status 1 too.
// With resizes reported (the e-mail run), a change of size that leaves the terminal too small
// for the program's screens (kScreensNeed) throws TerminalShrank; other changes are redrawn.
BiosKey bios_read_key();

// What bios_read_key throws when the terminal became too small for the program's screens.
struct TerminalShrank {};

// Like bios_read_key, but a change of the terminal's size, when the display reports them,
// returns the resize key (is_resize_key) for the caller to draw its screen again.
BiosKey read_key_or_resize();

// The plain character read without echo: returns the character; a key with character 0
// returns 0 and leaves its scan code for the next read.
int getch_plain();

// Waits for one key after a report that ends the run ("Press any key to continue..."): the end
// of the input ends the wait as a key would, with no report of its own, since the run stops
// either way. A pending interrupt or termination signal ends the run with status 1.
void pause_for_key();

// Forgets a scan code left over by getch_plain (for tests that reset the program).
void keyboard_reset();
