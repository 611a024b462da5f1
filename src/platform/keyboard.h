// SPDX-License-Identifier: MIT
// The BIOS keyboard: one queue of (scan, character) keys fed by the current display.
#pragma once
#include "platform/display.h"

// Waits for one key like BIOS interrupt 16h function 00h. The screen is presented first.
// End of input ends the run with status 1 ("keyboard input ended" on standard error);
// a pending interrupt or termination signal ends it with status 1 too.
BiosKey bios_read_key();

// The plain character read without echo: returns the character; a key with character 0
// returns 0 and leaves its scan code for the next read.
int getch_plain();

// Forgets a scan code left over by getch_plain (for tests that reset the program).
void keyboard_reset();
