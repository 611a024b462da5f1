// SPDX-License-Identifier: MIT
// The re-flow in display columns: characters go into the body line one at a time, and a line
// that would grow past the width is broken at its last blank, or cut.
#include "compose/reflow.h"

#include <cassert>
#include <cstring>

namespace {

bool is_blank(TextCell c) { return c.ch == U' '; }

// The markers at the front of a deeper-quoted line, repeated on its further lines.
constexpr int kPrefixCells = kReflowMaxWidth / 2;

class Flow {
public:
    Flow(int width, Sink<TextLine>& sink) : width_(width), sink_(sink) {}

    // A line of a paragraph: joined to the lines before it.
    void paragraph_line(std::string_view text, Charset cs);
    // A deeper-quoted line: a line of its own, its markers repeated when it is broken.
    void kept_line(std::string_view text, Charset cs);
    // A blank line: an empty body line.
    void empty_line();
    // Ends the text: the last line goes out.
    void finish() { end_paragraph(); }

private:
    void add(TextCell c);
    void wrap();
    void start_line();
    void emit();
    void end_paragraph();
    // Visible cells take a column each at least and zero-width ones stop short of the last
    // kReflowMaxWidth cells, so a line never runs out of cells.
    void push(TextCell c) {
        assert(line_.n < kLineCells);
        line_.cells[line_.n++] = c;
        line_.cols += c.width;
    }

    int width_;
    Sink<TextLine>& sink_;
    TextLine line_;
    bool in_paragraph_ = false;
    bool continued_ = false;  // line_ is the rest of a broken line: no blank starts it
    int last_blank_ = -1;     // the cell of the last blank a line may break at, or -1
    int prefix_n_ = 0;        // cells of the markers that start each line of a kept line
    TextCell prefix_[kPrefixCells];
};

// Hands the line on without its trailing blanks.
void Flow::emit() {
    while (line_.n > 0 && is_blank(line_.cells[line_.n - 1])) line_.cols -= line_.cells[--line_.n].width;
    sink_.put(line_);
    line_.n = 0;
    line_.cols = 0;
    last_blank_ = -1;
}

// A further line of a broken one: the kept line's markers first.
void Flow::start_line() {
    continued_ = true;
    for (int i = 0; i < prefix_n_; ++i) push(prefix_[i]);
}

// The line is full: out goes all before its last blank, and the word after the blank starts
// the next line; without such a blank the line is cut here.
void Flow::wrap() {
    TextCell rest[kLineCells];
    int rest_n = 0;
    if (last_blank_ >= 0) {
        rest_n = line_.n - last_blank_ - 1;
        std::memcpy(rest, line_.cells + last_blank_ + 1, sizeof(TextCell) * static_cast<size_t>(rest_n));
        for (int i = last_blank_; i < line_.n; ++i) line_.cols -= line_.cells[i].width;
        line_.n = last_blank_;
    }
    emit();
    start_line();
    int first = 0;
    while (first < rest_n && is_blank(rest[first])) ++first;  // the rest of a run of blanks
    for (int i = first; i < rest_n; ++i) {
        if (line_.cols + rest[i].width > width_) {  // the markers and the word leave no room
            emit();
            start_line();
        }
        push(rest[i]);
    }
}

void Flow::add(TextCell c) {
    if (is_blank(c)) {
        if (continued_ && line_.n == prefix_n_) return;  // no blank at the start of a line's rest
        if (line_.cols + 1 > width_) {  // the line is full: it breaks at this blank
            emit();
            start_line();
            return;
        }
        // A blank after something of the line's own, not within its markers, is a break point.
        if (line_.n > prefix_n_ && !is_blank(line_.cells[line_.n - 1])) last_blank_ = line_.n;
        push(c);
        return;
    }
    if (c.width == 0) {
        // Joins the character before it; room stays for a full line of visible characters.
        if (line_.n < kLineCells - kReflowMaxWidth) push(c);
        return;
    }
    if (line_.cols + c.width > width_) wrap();
    if (line_.cols + c.width > width_) {  // the word moved on fills the line: cut after it
        emit();
        start_line();
    }
    push(c);
}

void Flow::end_paragraph() {
    if (line_.n > 0) emit();
    in_paragraph_ = false;
    continued_ = false;
    prefix_n_ = 0;
}

void Flow::paragraph_line(std::string_view text, Charset cs) {
    size_t at = 0;
    if (in_paragraph_) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (line_.n > 0 && !is_blank(line_.cells[line_.n - 1])) add(kBlankTextCell);
    }
    in_paragraph_ = true;
    while (at < text.size()) add(read_cell(text, at, cs));
}

void Flow::kept_line(std::string_view text, Charset cs) {
    end_paragraph();
    size_t at = 0;
    int markers_end = 0;  // cells of the markers and the blanks among them
    while (at < text.size() && (text[at] == '>' || text[at] == ' ') && line_.n < kPrefixCells && line_.cols < width_) {
        push(read_cell(text, at, cs));
        if (!is_blank(line_.cells[line_.n - 1])) markers_end = line_.n;
    }
    // The markers and one blank after them begin every further line, if they leave room.
    const int with_blank = markers_end < line_.n ? markers_end + 1 : markers_end;
    if (with_blank * 2 <= width_) {
        prefix_n_ = with_blank;
        std::memcpy(prefix_, line_.cells, sizeof(TextCell) * static_cast<size_t>(prefix_n_));
    }
    while (at < text.size()) add(read_cell(text, at, cs));
    end_paragraph();
}

void Flow::empty_line() {
    end_paragraph();
    emit();
}

bool is_blank_text(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

}  // namespace

void reflow_text(std::string_view text, int width, Charset cs, Sink<TextLine>& sink) {
    assert(width >= 4 && width <= kReflowMaxWidth);
    Flow flow(width, sink);
    int held_empty = 0;  // blank lines not yet written: none is written at the end
    for (size_t pos = 0; pos < text.size();) {
        size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) lf = text.size();
        std::string_view line = text.substr(pos, lf - pos);
        pos = lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (is_blank_text(line)) {
            ++held_empty;
            continue;
        }
        for (; held_empty > 0; --held_empty) flow.empty_line();
        if (line[0] == '>') flow.kept_line(line, cs);
        else flow.paragraph_line(line, cs);
    }
    flow.finish();
}
