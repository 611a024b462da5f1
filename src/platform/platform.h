// Start and end of the platform: choosing the display and restoring the terminal.
#pragma once

// Chooses the terminal display when standard output is a terminal, else the headless one
// reading keys from standard input; installs the signal handlers.
void platform_start();
// Restores the terminal (idempotent) and prints the kept reports to stdout and stderr.
void platform_finish();
