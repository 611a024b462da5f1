// SPDX-License-Identifier: MIT
// Showing a reply on a UTF-8 terminal: CP437 bytes as their glyphs.
#pragma once
#include "core/failure.h"

// Prints the file (a reply, or any CP437 text) to standard output as UTF-8: every byte as its
// CP437 glyph, the control bytes 1 to 31 included, and CR LF or LF as a line end. Returns no
// failure, or a one-line Fail::Stderr report when the file cannot be read or the output written.
Failure show_file(const char* path);
