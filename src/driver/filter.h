// SPDX-License-Identifier: MIT
// ktamro --frame N --shadow M: plain text from standard input, framed on standard output.
#pragma once
#include "core/failure.h"
#include "core/styles.h"

// Reads standard input and writes it, frames in it taken apart and re-flowed, inside the frame
// and shadow of styles (the Windows frame's shadow raised as the menus raise it) to standard
// output, with no header sentence, in the charset text_charset tells from the input's first
// 64 KiB and the locale. The text streams through paragraph by paragraph: memory stays
// bounded whatever its length (a line longer than 64 KiB is taken in parts, ended at blanks).
// Returns no failure, or a one-line Fail::Stderr report when the input cannot be read (what was
// framed so far is out, without the frame's end) or the output written.
Failure run_filter(Styles styles);
