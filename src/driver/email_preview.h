// SPDX-License-Identifier: MIT
// What the compact chooser shows of an e-mail reply: its sentence and first lines, framed.
#pragma once
#include <string>
#include <vector>

#include "compose/textframe.h"
#include "screen/chooser.h"

// The first rows lines (at least 2) of reply framed with styles as it is written in cs, as the
// text screen shows them (CP437 bytes; a character code page 437 lacks is a '?' for each
// column it takes, and every non-ASCII byte of an 8-bit charset one '?'): the sentence, the frame with the quote's first
// lines, and its bottom edge and shadow row even when the text is longer.
std::vector<std::string> email_preview_lines(const EmailReply& reply, Charset cs, Styles styles, int rows);

// The preview of reply in cs for compact_chooser; reply's texts must outlive it.
PreviewLines email_preview(const EmailReply& reply, Charset cs);
