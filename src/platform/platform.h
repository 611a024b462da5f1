// SPDX-License-Identifier: MIT
// Start and end of the platform: choosing the display and restoring the terminal.
#pragma once

// Installs the signal handlers and chooses the display: headless when standard input is not a
// terminal (keys on a pipe), else the terminal display. When there is no terminal to draw on,
// or it cannot position the cursor, ends the run with status 1 and a one-line report, before
// anything is drawn.
void platform_start();
// Restores the terminal (idempotent) and prints the kept reports to stdout and stderr. When a
// notice was kept and the user is at a terminal (standard input and standard error both are),
// "Press any key to continue..." follows on standard error and one key is awaited on standard
// input, which is then flushed; the terminal's modes are put back.
void platform_finish();
