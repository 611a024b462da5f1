// SPDX-License-Identifier: MIT
// Framed text in the locale's charset: the frames of the DOS readers' replies, drawn in cells
// so that widths are display columns, and made into bytes line by line as they are written.
#include "compose/textframe.h"

#include <cstdint>

#include "compose/frame_pieces.h"
#include "compose/reflow.h"
#include "core/strings.h"
#include "core/version.h"

namespace {

using namespace frame_pieces;

// One output line in cells: the widest holds a full body line and its frame and shadow.
struct OutLine {
    TextCell cells[kLineCells + 16];
    int n = 0;
};

// The frame being written.
struct Frame {
    FrameStyle style;
    FrameSet set;
    uint8_t s1, s2;  // the shadow beside the frame and below it, CP437 bytes
    Charset cs;
    ByteSink& out;
};

void put_cell(OutLine& line, TextCell c) {
    if (line.n < static_cast<int>(sizeof line.cells / sizeof line.cells[0])) line.cells[line.n++] = c;
}

void put_glyph(OutLine& line, const Frame& f, char byte, int times = 1) {
    for (; times > 0; --times) put_cell(line, glyph_cell(static_cast<uint8_t>(byte), f.cs));
}

void put_glyphs(OutLine& line, const Frame& f, const char* bytes) {
    for (; *bytes != '\0'; ++bytes) put_glyph(line, f, *bytes);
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

void write_top(const Frame& f) {
    OutLine line;
    if (f.style == FrameStyle::ComputerPaper) {
        put_glyphs(line, f, kPaperTop);
        put_glyph(line, f, f.set.horizontal, kPaperWidth - text_len(kPaperTop) - text_len(kPaperTopEnd));
        put_glyphs(line, f, kPaperTopEnd);
    } else if (f.style == FrameStyle::Windows) {
        put_glyphs(line, f, kWinTop);
        put_glyph(line, f, f.set.horizontal, kWindowsWidth - text_len(kWinTop) - text_len(kWinTopEnd));
        put_glyphs(line, f, kWinTopEnd);
    } else {
        put_glyph(line, f, f.set.top_left);
        put_glyph(line, f, f.set.horizontal, kLinesInner);
        put_glyph(line, f, f.set.top_right);
    }
    emit(line, f.cs, f.out);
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
        OutLine line;
        if (f_.style == FrameStyle::ComputerPaper) put_glyphs(line, f_, kPaperSide);
        else put_glyph(line, f_, f_.set.vertical);
        for (int i = 0; i < text.n; ++i) put_cell(line, text.cells[i]);
        for (int col = text.cols; col < inner_width(f_.style); ++col) put_cell(line, kBlankTextCell);
        if (f_.style == FrameStyle::ComputerPaper) put_glyphs(line, f_, kPaperSide);
        else if (f_.style == FrameStyle::Windows) put_glyph(line, f_, countdown == kThumbCountdown ? kDark : kLight);
        else put_glyph(line, f_, f_.set.vertical);
        put_glyph(line, f_, f_.s1);
        emit(line, f_.cs, f_.out);
    }

    const Frame& f_;
    int countdown_;
    bool pending_ = false;
    TextLine held_;
};

void write_closing_line(const Frame& f) {
    OutLine line;
    put_glyph(line, f, f.set.vertical);
    put_glyph(line, f, ' ', kLinesInner);
    put_glyph(line, f, f.set.vertical);
    put_glyph(line, f, f.s1);
    emit(line, f.cs, f.out);
}

void write_bottom(const Frame& f) {
    OutLine line;
    if (f.style == FrameStyle::ComputerPaper) {
        put_glyphs(line, f, kPaperBottom);
        put_glyph(line, f, f.set.horizontal,
                  kPaperWidth - text_len(kPaperBottom) - kTitleLen - text_len(kPaperBottomEnd));
        put_glyphs(line, f, kFrameTitle);
        put_glyphs(line, f, kPaperBottomEnd);
    } else if (f.style == FrameStyle::Windows) {
        const int track = kWindowsWidth - text_len(kWinBottom) - kTitleLen - text_len(kWinBottomEnd);
        put_glyphs(line, f, kWinBottom);
        put_glyph(line, f, kLight, track - 1 - kScrollBoxFromEnd);
        put_glyph(line, f, kBlock);
        put_glyph(line, f, kLight, kScrollBoxFromEnd);
        put_glyphs(line, f, kFrameTitle);
        put_glyphs(line, f, kWinBottomEnd);
    } else {
        put_glyph(line, f, f.set.bottom_left);
        put_glyph(line, f, f.set.horizontal, kLinesInner - kTitleLen - 1);
        put_glyphs(line, f, kFrameTitle);
        put_glyph(line, f, f.set.horizontal);
        put_glyph(line, f, f.set.bottom_right);
    }
    put_glyph(line, f, f.s1);
    emit(line, f.cs, f.out);
}

void write_shadow_row(const Frame& f) {
    OutLine line;
    if (f.style == FrameStyle::ComputerPaper) {
        put_glyph(line, f, f.s2, kPaperWidth + 1);
    } else if (f.style == FrameStyle::Windows) {
        if (f.s1 != ' ') {
            put_glyph(line, f, ' ', kShadowIndent);
            put_glyph(line, f, f.s2, kWindowsWidth + 1 - kShadowIndent);
        }
    } else {
        put_glyph(line, f, ' ', kShadowIndent);
        put_glyph(line, f, f.s2, kLinesWidth - kShadowIndent);
    }
    emit(line, f.cs, f.out, false);
}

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
    const Frame f{styles.frame, frame_set(line_set_of(styles.frame)), static_cast<uint8_t>(shade[0]),
                  static_cast<uint8_t>(shade[1]), cs, out};
    write_top(f);
    FrameBody body(f, count_rows(text));
    reflow_text(text, inner_width(styles.frame), cs, body);
    body.finish();
    if (is_line_frame(styles.frame)) write_closing_line(f);
    write_bottom(f);
    write_shadow_row(f);
}

void write_email_reply(const EmailReply& reply, Styles styles, Charset cs, ByteSink& out) {
    out.put(reply.lead);
    write_sentence(reply.sentence, cs, out);
    write_framed(reply.quote, styles, cs, out);
    out.put("\n");
    out.put(reply.tail);
}
