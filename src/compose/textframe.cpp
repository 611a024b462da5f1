// SPDX-License-Identifier: MIT
// Framed text in the locale's charset: the frames of the DOS readers' replies, drawn in cells
// so that widths are display columns, and made into bytes line by line as they are written.
#include "compose/textframe.h"

#include <cstdint>

#include "compose/frame_layout.h"
#include "compose/reflow.h"

namespace {

// One output line in cells: the widest holds a full body line and its frame and shadow.
struct OutLine {
    TextCell cells[kLineCells + 16];
    int n = 0;
};

// The frame being written.
struct Frame {
    FrameLayout layout;
    Charset cs;
    ByteSink& out;
};

void put_cell(OutLine& line, TextCell c) {
    if (line.n < static_cast<int>(sizeof line.cells / sizeof line.cells[0])) line.cells[line.n++] = c;
}

// The frame's glyphs in the charset's repertoire: the one place they are encoded.
void put_glyphs(OutLine& line, const char* glyphs, int n, Charset cs) {
    for (int i = 0; i < n; ++i) put_cell(line, glyph_cell(static_cast<uint8_t>(glyphs[i]), cs));
}

// Writes the line without its trailing blanks, and a LF; a line of nothing but blanks only
// when keep_empty.
void emit(OutLine& line, Charset cs, ByteSink& out, bool keep_empty = true) {
    int n = line.n;
    while (n > 0 && line.cells[n - 1].ch == U' ') --n;
    if (n == 0 && !keep_empty) return;
    char bytes[(sizeof line.cells / sizeof line.cells[0]) * kCellBytesMax + 1];
    size_t len = 0;
    for (int i = 0; i < n; ++i) {
        char one[kCellBytesMax];
        const size_t k = cell_bytes(line.cells[i], cs, one);
        for (size_t b = 0; b < k; ++b) bytes[len++] = one[b];
    }
    bytes[len++] = '\n';
    out.put({bytes, len});
}

// A row of the frame alone; a shadow row of blanks is left out.
void write_row(const Frame& f, const GlyphRow& row, bool keep_empty = true) {
    OutLine line;
    put_glyphs(line, row.g, row.n, f.cs);
    emit(line, f.cs, f.out, keep_empty);
}

// Puts the body lines into the frame as the re-flow yields them. The Windows thumb stands on
// the line where the row countdown (the text's line count plus one, less one a line; -1 on
// the last line) is 10, as in the DOS readers' replies; so each line waits for the next.
class FrameBody : public Sink<TextLine> {
public:
    FrameBody(const Frame& f, int rows) : f_(f), countdown_(rows + 1) {}
    void put(const TextLine& text) override {
        if (pending_) write(held_, countdown_--);
        held_ = text;
        pending_ = true;
    }
    void finish() {
        if (pending_) write(held_, -1);
        pending_ = false;
    }

private:
    void write(const TextLine& text, int countdown) {
        const FrameLayout& l = f_.layout;
        OutLine line;
        put_glyphs(line, l.left.g, l.left.n, f_.cs);
        for (int i = 0; i < text.n; ++i) put_cell(line, text.cells[i]);
        for (int col = text.cols; col < l.inner_width; ++col) put_cell(line, kBlankTextCell);
        const Border& right = countdown == kThumbCountdown ? l.thumb : l.right;
        put_glyphs(line, right.g, right.n, f_.cs);
        emit(line, f_.cs, f_.out);
    }

    const Frame& f_;
    int countdown_;
    bool pending_ = false;
    TextLine held_;
};

// The line count of the text as the readers count it: its line feeds plus one, 0 for none.
int count_rows(std::string_view text) {
    int feeds = 0;
    for (char c : text) feeds += c == '\n';
    return feeds > 0 ? feeds + 1 : 0;
}

// Writes the part of a sentence, made safe and without the blanks around it.
void put_part(std::string_view part, Charset cs, ByteSink& out) {
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r')) part.remove_suffix(1);
    for (size_t at = 0; at < part.size();) {
        char one[kCellBytesMax];
        out.put({one, cell_bytes(read_cell(part, at, cs), cs, one)});
    }
}

bool is_empty_part(std::string_view part) {
    for (char c : part)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

}  // namespace

void write_sentence(const Sentence& s, Charset cs, ByteSink& out) {
    if (!is_empty_part(s.line)) {
        put_part(s.line, cs, out);
        out.put("\n");
        return;
    }
    if (is_empty_part(s.sender)) return;
    if (!is_empty_part(s.date)) {
        out.put("On ");
        put_part(s.date, cs, out);
        out.put(" ");
    }
    put_part(s.sender, cs, out);
    out.put(" wrote");
    if (!is_empty_part(s.recipient)) {
        out.put(" to ");
        put_part(s.recipient, cs, out);
    }
    out.put("\n");
}

void write_framed(std::string_view text, Styles styles, Charset cs, ByteSink& out) {
    const char* shade = shadow_pair(styles.shadow);
    const Frame f{frame_layout(styles.frame, shade[0], shade[1]), cs, out};
    write_row(f, f.layout.top);
    FrameBody body(f, count_rows(text));
    reflow_text(text, f.layout.inner_width, cs, body);
    body.finish();
    if (f.layout.has_closing) write_row(f, f.layout.closing);
    write_row(f, f.layout.bottom);
    write_row(f, f.layout.shadow, false);
}

void write_email_reply(const EmailReply& reply, Styles styles, Charset cs, ByteSink& out) {
    out.put(reply.lead);
    write_sentence(reply.sentence, cs, out);
    write_framed(reply.quote, styles, cs, out);
    out.put("\n");
    out.put(reply.tail);
}
