// SPDX-License-Identifier: MIT
// Showing a reply on a UTF-8 terminal: CP437 bytes as their glyphs.
#pragma once

// Prints the file (a reply, or any CP437 text) to standard output as UTF-8: every byte as its
// CP437 glyph, the control bytes 1 to 31 included, and CR LF or LF as a line end. Returns 0,
// or 1 with a one-line report on standard error when the file cannot be read.
int show_file(const char* path);
