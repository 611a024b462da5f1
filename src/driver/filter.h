// SPDX-License-Identifier: MIT
// ktamro --frame N --shadow M: plain text from standard input, framed on standard output.
#pragma once
#include "core/styles.h"

// Reads all of standard input and writes it re-flowed inside the frame and shadow of styles
// (the Windows frame's shadow raised as the menus raise it) to standard output, with no
// header sentence: in UTF-8 when the locale's charset is UTF-8, else in CP437. Returns the
// status: 0, or 1 after a one-line report when the input cannot be read or the output written.
int run_filter(Styles styles);
