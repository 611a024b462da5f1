// SPDX-License-Identifier: MIT
// Framed text in the locale's charset, for the e-mail programs and the filter: the header
// sentence, the re-flowed text inside the frame with its shadow, and the whole e-mail reply.
// Line ends are LF, and no line written here has a control character or a trailing blank.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "compose/cells.h"
#include "core/sink.h"
#include "core/styles.h"

// The widest line of the sentence, in display columns.
constexpr int kSentenceColumns = 78;

// The line above the frame. Texts are in the charset the reply is written in.
struct Sentence {
    std::string_view date;       // "01-03-24"; empty: no "On <date>" in front
    std::string_view sender;     // who wrote the message; empty: no sentence at all
    std::string_view recipient;  // empty: the sentence ends after "wrote"
    std::string_view line;       // not empty: written instead of the sentence, word for word
};

// Writes "On 01-03-24 Dale Brook wrote to Nora Whitfield", "Dale Brook wrote to Nora
// Whitfield" (no date) or "On 01-03-24 Dale Brook wrote" (no recipient), or the given line,
// and a LF; nothing when there is neither a line nor a sender. Control characters become '?'
// (a tab a blank); blanks around each part are dropped. A sentence wider than
// kSentenceColumns is broken between words into lines that fit (a single word wider than
// that stands whole on its own line). Written by compose/sentence.cpp.
void write_sentence(const Sentence& s, Charset cs, ByteSink& out);

// Writes text (read in cs) inside the frame of styles.frame with the shadow of styles.shadow,
// in the layout of the DOS readers' replies: top edge, body lines, a closing blank line in
// the line frames, bottom edge with the title, shadow row. The text goes through the
// un-framer (a K-Tamro frame quoted in it is taken apart) and the mail re-flow (MailReflow)
// to the frame's inner width. The frame and shadow glyphs are the CP437 glyphs of that
// layout, in cs. Each line ends in LF without the blanks at its end; a shadow row of blanks
// is left out. The widest line, the top edge of a line frame and its shadow, takes 74
// columns, but for a row holding a word wider than the frame: it has the left side and the
// word, and no right side nor shadow.
void write_framed(std::string_view text, Styles styles, Charset cs, ByteSink& out);

// The same for a text that streams in, line by line: the top edge is written at once, the
// body lines as the re-flow yields them (it holds one paragraph, of at most
// MailReflow::kParagraphCap bytes, and a few lines), the rest by finish.
class FrameWriter {
public:
    FrameWriter(Styles styles, Charset cs, ByteSink& out);
    ~FrameWriter();
    // One line of the text, without its line end; feed: a line feed followed it (false only
    // for a last line without one).
    void line(std::string_view text, bool feed = true);
    // The text has ended: the last lines, the closing line, the bottom edge, the shadow row.
    void finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// An e-mail reply: what comes before the sentence, the sentence, the quote, what follows.
struct EmailReply {
    std::string_view lead;   // written first, byte for byte: the header block and what follows it
    Sentence sentence;
    std::string_view quote;  // the text framed
    std::string_view tail;   // written last, byte for byte: what followed the quote in the draft
};

// Writes lead, the sentence, the framed quote, one empty line for the answer (unless tail
// starts with one: the empty line after the frame stays one), then tail.
void write_email_reply(const EmailReply& reply, Styles styles, Charset cs, ByteSink& out);
