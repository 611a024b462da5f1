// SPDX-License-Identifier: MIT
// The mail re-flow, in display columns: what the sender's program wrapped is joined and
// broken again at the width; lists, short lines, headers, indented and quoted lines keep
// their shape, and a word wider than the width is never split.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compose/cells.h"
#include "core/sink.h"
#include "compose/unframe.h"

// The widest text a frame holds, in columns.
constexpr int kReflowMaxWidth = 71;

// Cells in one body line: a word wider than the frame (a URL, a path) up to about 950
// columns stands whole; combining marks add cells that take no column, and the last
// kReflowMaxWidth cells are kept for visible characters. A longer word is cut there.
constexpr int kLineCells = 1024;

// One body line, no blank at its end: at most the width in columns, but for a line whose
// text after its markers is one word wider than the width.
struct TextLine {
    TextCell cells[kLineCells];
    int n = 0;     // cells used
    int cols = 0;  // columns they take
};

// Re-flows mail text given line by line (read in charset cs) to at most width columns (4 to
// kReflowMaxWidth) and yields the body lines. A line's quote prefix ('>' markers with the
// blanks among them and one after) is kept in front of each of its lines; lines of one depth
// not parted by a blank line make a paragraph, and within it each line is one of:
// - a list item: up to three blanks, then "-", "*", "+", "•", "1.", "1)" or "a)" and a blank:
//   it starts a line, and its further lines stand under its text;
// - indented (a blank or tab first): kept as it stands, broken only where wider than the width;
//   under a list item, indented to its text, it continues the item;
// - a header line ("Word: value": a known field as Date, From, Subject, or any word beside
//   another such line): kept as it stands;
// - prose.
// A line is joined to the one before (prose or a list item) only when that one was wrapped by
// the sender's program: it ends in a blank (a format=flowed soft break), or the first word of
// the line would not have fitted on it within the paragraph's width (its widest line with a
// blank inside), and that width is at least kMinWrapWidth. A hard break (the line above a
// frame) joins nothing to the line before it. Joined lines are broken again at the last blank
// that fits; a word wider than the line stands whole on a line of its own. A blank line is an
// empty body line; a quoted one keeps its markers. Empty lines at the end give none. Memory
// stays bounded: a paragraph longer than kParagraphCap bytes or kParagraphLines lines is taken
// in parts.
class MailReflow : public Sink<PlainLine> {
public:
    MailReflow(int width, Charset cs, Sink<TextLine>& sink);
    ~MailReflow() override;
    // One line; after_break: the line before stands alone.
    void put(const PlainLine& line) override {
        if (line.after_break) hard_break();
        this->line(line.text);
    }
    void line(std::string_view text);
    // The line given last stands alone: nothing after it is joined to it.
    void hard_break();
    // The text has ended: the last paragraph goes out.
    void finish();

    static constexpr int kMinWrapWidth = 36;
    static constexpr size_t kParagraphCap = 1 << 16;
    static constexpr size_t kParagraphLines = 1024;

    struct Source;  // one line of the paragraph being gathered
    class Flow;     // breaks lines at the width

private:
    void blank_line(std::string_view text, int markers);
    void classify(Source& s, std::string_view text, const Source* prev) const;
    void flush();
    void take(const Source& s, bool joined);

    Charset cs_;
    std::unique_ptr<Flow> flow_;
    std::string text_;              // the paragraph's lines, back to back
    std::vector<Source> lines_;
    int held_empty_ = 0;  // blank lines not yet written: none is written at the end
};

// The same for a whole text: lines ended by LF (a CR before a LF ignored).
void reflow_text(std::string_view text, int width, Charset cs, Sink<TextLine>& sink);
