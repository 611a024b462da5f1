// SPDX-License-Identifier: MIT
// Re-flowing text to a width in display columns, for the frames written in the locale's
// charset: paragraphs joined and broken at blanks, quoted lines kept as lines of their own.
#pragma once
#include <string_view>

#include "compose/cells.h"
#include "core/sink.h"

// The widest text a frame holds, in columns.
constexpr int kReflowMaxWidth = 71;

// Cells in one body line: combining marks add cells that take no column, up to three for
// each column; further ones are dropped.
constexpr int kLineCells = 4 * kReflowMaxWidth;

// One body line: at most the width in columns, no blank at its end.
struct TextLine {
    TextCell cells[kLineCells];
    int n = 0;     // cells used
    int cols = 0;  // columns they take
};

// Re-flows text (lines ended by LF, a CR before a LF ignored; read in charset cs) to at most
// width columns (4 to kReflowMaxWidth) and yields the body lines:
// - A blank line (empty or only blanks) is an empty body line: it keeps paragraphs apart.
// - A line that begins with '>' (a deeper quote) is a line of its own. When it is longer than
//   the width it is broken as a paragraph is, and its markers ("> > ", ">> ") begin each of
//   its further lines, when they take at most half the width.
// - Every other run of lines is a paragraph: its lines are joined with one blank (a line that
//   already ends in a blank gets none, and the next line's leading blanks go), then broken at
//   the last blank that fits. A word wider than the width is cut where it reaches the width.
//   The first line keeps its leading blanks; a broken line's rest starts without them.
// Empty lines at the end of the text give no body line; control characters are made safe as
// read_cell makes them.
void reflow_text(std::string_view text, int width, Charset cs, Sink<TextLine>& sink);
