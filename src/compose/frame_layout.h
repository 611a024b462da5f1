// SPDX-License-Identifier: MIT
// The one layout of a reply frame: its rows as glyphs (CP437 bytes, the glyph table's index),
// which the DOS writer writes as they are and the writer of framed text encodes.
#pragma once

#include "core/styles.h"

// The widest frame row: a body line one longer than the width, its sides and the shadow.
constexpr int kFrameRowMax = 80;

// A row of glyphs.
struct GlyphRow {
    char g[kFrameRowMax];
    int n = 0;
};

// What stands beside a body line on one side: at most four glyphs.
struct Border {
    char g[4];
    int n = 0;
};

// The body line whose row countdown is this carries the Windows scroll thumb.
constexpr int kThumbCountdown = 10;

// A frame of one style with one shadow, row by row. A row that is nothing but blanks is
// still a row: a writer that leaves trailing blanks off leaves it empty or out.
struct FrameLayout {
    int inner_width;   // the body width between the borders
    GlyphRow top;      // the top edge
    Border left;       // before each body line
    Border right;      // after each body line: the side, then the shadow beside it
    Border thumb;      // after the body line at kThumbCountdown in place of right
    bool has_closing;  // a blank body-wide line closes the body (the line frames)
    GlyphRow closing;  // that line, sides and shadow included
    GlyphRow bottom;   // the bottom edge with the title, and the shadow beside it
    GlyphRow shadow;   // the shadow row below the frame
};

// The layout of frame style `frame` with the shadow characters beside (beside the frame)
// and below (below it). The closing line and the bottom of a line frame take the shadow
// beside them only when the frame has a shadow (beside or below not blank).
FrameLayout frame_layout(FrameStyle frame, char beside, char below);
