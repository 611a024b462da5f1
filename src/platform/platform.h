// SPDX-License-Identifier: MIT
// Start and end of the platform: choosing the display and restoring the terminal.
#pragma once

// Installs the signal handlers and chooses the display: headless when standard input is not a
// terminal (keys on a pipe), else the terminal display. When there is no terminal to draw on,
// or it cannot position the cursor, ends the run with status 1 and a one-line report, before
// anything is drawn.
void platform_start();
// Restores the terminal (idempotent) and prints the kept reports to stdout and stderr.
void platform_finish();
