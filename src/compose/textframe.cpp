// SPDX-License-Identifier: MIT
// Framed text in the locale's charset: the frames of the DOS readers' replies, drawn in cells
// so that widths are display columns, and made into bytes line by line as they are written.
#include "compose/textframe.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "compose/frame_layout.h"
#include "compose/reflow.h"
#include "compose/unframe.h"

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
        if (line.cells[i].ch < 0x80) {  // ASCII is its own byte in every charset
            bytes[len++] = static_cast<char>(line.cells[i].ch);
            continue;
        }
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
// the last line) is 10, as in the DOS readers' replies. The text streams in, so its line
// count is known only at its end: a line goes out once the lines read so far show that it
// is not the thumb's, and at most kHeld wait; past that the oldest goes out without it.
class FrameBody : public Sink<TextLine> {
public:
    explicit FrameBody(const Frame& f)
        : f_(f), held_(kHeld), left_(bytes_of(f.layout.left, f.cs)), right_(bytes_of(f.layout.right, f.cs)),
          thumb_(bytes_of(f.layout.thumb, f.cs)) {}
    // The text has reached `rows` lines so far (its line feeds plus one).
    void rows_read(int rows) { rows_ = rows; }
    void put(const TextLine& text) override {
        if (count_ == kHeld) write_first(0);
        TextLine& slot = held_[static_cast<size_t>((first_ + count_) % kHeld)];
        std::memcpy(slot.cells, text.cells, sizeof(TextCell) * static_cast<size_t>(text.n));
        slot.n = text.n;
        slot.cols = text.cols;
        ++count_;
        // Lines before the countdown could reach 10, with a later one to follow, go now.
        while (count_ > 1 && written_ + 10 < rows_ + 1) write_first(0);
    }
    // The text has ended with `rows` lines.
    void finish(int rows) {
        while (count_ > 0) write_first(count_ == 1 ? -1 : rows + 1 - written_);
    }

private:
    static constexpr int kHeld = 32;

    void write_first(int countdown) {
        write(held_[static_cast<size_t>(first_)], countdown);
        first_ = (first_ + 1) % kHeld;
        --count_;
        ++written_;
    }
    // A line holding a word wider than the frame passes its right side: the row has the
    // left side and the word, and no right side nor shadow, so nothing sticks to the word.
    // Body lines are most of the output: their bytes are made here at once.
    void write(const TextLine& text, int countdown) {
        char bytes[kLineCells * kCellBytesMax + 2 * kFrameRowMax * kCellBytesMax + 1];
        size_t len = 0;
        std::memcpy(bytes, left_.data(), left_.size());
        len += left_.size();
        for (int i = 0; i < text.n; ++i) {
            if (text.cells[i].ch < 0x80) {  // ASCII is its own byte in every charset
                bytes[len++] = static_cast<char>(text.cells[i].ch);
                continue;
            }
            char one[kCellBytesMax];
            const size_t k = cell_bytes(text.cells[i], f_.cs, one);
            for (size_t b = 0; b < k; ++b) bytes[len++] = one[b];
        }
        const int inner = f_.layout.inner_width;
        if (text.cols <= inner) {
            std::memset(bytes + len, ' ', static_cast<size_t>(inner - text.cols));
            len += static_cast<size_t>(inner - text.cols);
            const std::string& right = countdown == kThumbCountdown ? thumb_ : right_;
            std::memcpy(bytes + len, right.data(), right.size());
            len += right.size();
        }
        while (len > 0 && bytes[len - 1] == ' ') --len;
        bytes[len++] = '\n';
        f_.out.put({bytes, len});
    }

    // The bytes of glyphs in the frame's charset, without blanks at their end.
    static std::string bytes_of(const Border& b, Charset cs) {
        std::string out;
        for (int i = 0; i < b.n; ++i) {
            char one[kCellBytesMax];
            out.append(one, cell_bytes(glyph_cell(static_cast<uint8_t>(b.g[i]), cs), cs, one));
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    const Frame& f_;
    std::vector<TextLine> held_;
    std::string left_, right_, thumb_;  // the sides' bytes
    int first_ = 0, count_ = 0;  // the lines waiting, in held_ from first_ on
    int written_ = 0;            // body lines written
    int rows_ = 0;
};

// The empty line after the frame: one, as the draft has it. A tail that starts with an empty
// line has it already; otherwise one is written, for the answer.
bool starts_with_empty_line(std::string_view tail) {
    size_t at = 0;
    while (at < tail.size() && (tail[at] == ' ' || tail[at] == '\t' || tail[at] == '\r')) ++at;
    return at < tail.size() && tail[at] == '\n';
}

}  // namespace

// The frame, the un-framer and the re-flow of one framed text.
struct FrameWriter::Parts {
    Parts(Styles styles, Charset cs, ByteSink& out)
        : frame{frame_layout(styles.frame, shadow_pair(styles.shadow)[0], shadow_pair(styles.shadow)[1]), cs, out},
          body(frame),
          flow(frame.layout.inner_width, cs, body),
          unframer(cs, flow) {}
    Frame frame;
    FrameBody body;
    MailReflow flow;
    Unframer unframer;
    int feeds = 0;
};

FrameWriter::FrameWriter(Styles styles, Charset cs, ByteSink& out) : parts_(new Parts(styles, cs, out)) {
    write_row(parts_->frame, parts_->frame.layout.top);
}

FrameWriter::~FrameWriter() = default;

void FrameWriter::line(std::string_view text, bool feed) {
    if (feed) parts_->body.rows_read(++parts_->feeds + 1);
    parts_->unframer.line(text);
}

void FrameWriter::finish() {
    Parts& p = *parts_;
    p.unframer.finish();
    p.flow.finish();
    // The line count as the readers count it: the line feeds plus one, 0 for none.
    p.body.finish(p.feeds > 0 ? p.feeds + 1 : 0);
    const FrameLayout& l = p.frame.layout;
    if (l.has_closing) write_row(p.frame, l.closing);
    write_row(p.frame, l.bottom);
    write_row(p.frame, l.shadow, false);
}

void write_framed(std::string_view text, Styles styles, Charset cs, ByteSink& out) {
    FrameWriter frame(styles, cs, out);
    for (size_t pos = 0; pos < text.size();) {
        const size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) {
            frame.line(text.substr(pos), false);
            break;
        }
        frame.line(text.substr(pos, lf - pos));
        pos = lf + 1;
    }
    frame.finish();
}

void write_email_reply(const EmailReply& reply, Styles styles, Charset cs, ByteSink& out) {
    out.put(reply.lead);
    write_sentence(reply.sentence, cs, out);
    write_framed(reply.quote, styles, cs, out);
    if (!starts_with_empty_line(reply.tail)) out.put("\n");
    out.put(reply.tail);
}
