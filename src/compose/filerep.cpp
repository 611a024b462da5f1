// SPDX-License-Identifier: MIT
// The reply file writer: the header sentence and the framed, re-flowed quote with its shadow;
// and the body formatter that breaks the quoted text into the lines inside the frame.
#include "compose/filerep.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "compose/frame_layout.h"
#include "core/strings.h"
#include "core/styles.h"
#include "platform/dosfile.h"

namespace {

// Line buffers hold at most W + 1 characters (72) and the terminator.
constexpr int kLineCap = 81;

// ---------------------------------------------------------------------------------------
// The text being consumed: zero-terminated, changed in place as the formatter goes.
struct Text {
    char* msg;
    int length;  // characters before the terminator
};

// Deletes the character at pos: the rest of the text, terminator included, moves up one.
void text_erase(Text& t, int pos) {
    std::memmove(t.msg + pos, t.msg + pos + 1, static_cast<size_t>(t.length - pos));
    --t.length;
}

// The position of the first c in s[0..n), or n.
int find_char(const char* s, int n, char c) {
    const void* hit = std::memchr(s, c, static_cast<size_t>(n));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - s) : n;
}

// ---------------------------------------------------------------------------------------
// The body line being built. Every character from `ink` on is a blank, up to the end of the
// buffer, so padding costs nothing and searches and shifts stop at the ink: with thousands
// of short or empty lines those are most of the work. The terminator is put in only while
// the line is handed to the sink.
struct Line {
    char s[kLineCap];
    int len = 0;  // characters in the line; blanks from ink to len
    int ink = 0;  // no character at or after it is anything but a blank
};

void blank_line(Line& line) {
    std::memset(line.s, ' ', sizeof line.s);
    line.len = 0;
    line.ink = 0;
}

// Makes the line the n characters at src.
void assign(Line& line, const char* src, int n) {
    std::memcpy(line.s, src, static_cast<size_t>(n));
    if (line.ink > n) std::memset(line.s + n, ' ', static_cast<size_t>(line.ink - n));
    line.ink = n;
    line.len = n;
}

// Pads the line with blanks up to width characters (a longer line stays as it is).
void pad(Line& line, int width) {
    if (line.len < width) line.len = width;
}

// Deletes the character at pos (pos < len).
void erase_at(Line& line, int pos) {
    if (pos < line.ink) {
        std::memmove(line.s + pos, line.s + pos + 1, static_cast<size_t>(line.ink - pos - 1));
        line.s[--line.ink] = ' ';
    }
    --line.len;
}

// The quote prefix and the marker length, as the formatter uses them.
struct Quote {
    char prefix[4];
    int ilen;  // initials in the prefix (0 to 2); the prefix is ilen + 1 characters
    int tlen;  // marker length
    int gt;    // position of the prefix's first '>'
};

// Quote prefix: up to two of the recipient's initials and '>'; marker length: the initials
// and the quote string as a reader puts them in front of a quoted line.
Quote quote_of(const QuoteRule& rule) {
    const int nlen = static_cast<int>(std::strlen(rule.initials));
    Quote q{};
    q.tlen = nlen + static_cast<int>(std::strlen(rule.qstring));
    q.ilen = nlen < 2 ? nlen : 2;
    std::memcpy(q.prefix, rule.initials, static_cast<size_t>(q.ilen));
    q.prefix[q.ilen] = '>';
    q.prefix[q.ilen + 1] = '\0';
    q.gt = static_cast<int>(std::strchr(q.prefix, '>') - q.prefix);
    return q;
}

bool prefix_ends_at(const Line& line, int gt, const Quote& q) {
    if (gt < q.ilen) return false;
    const char* at = line.s + gt - q.ilen;
    return q.ilen == 0 || (at[0] == q.prefix[0] && (q.ilen == 1 || at[1] == q.prefix[1]));
}

// Moves the first occurrence of the quote prefix to the front when it is not there already,
// dropping the tlen characters of the reader's marker that started at it. The line grows by
// at most one character (W + 1 with an empty quote string). Returns the position of the
// line's first '>' afterwards, or -1. first_gt: the position of the line's first '>', or -1.
int move_quote_prefix(Line& line, int first_gt, const Quote& q, int width) {
    if (first_gt < 0) return -1;
    int gt = first_gt;
    while (!prefix_ends_at(line, gt, q)) {
        do ++gt;
        while (gt < line.ink && line.s[gt] != '>');
        if (gt == line.ink) return first_gt;
    }
    int p = gt - q.ilen;
    if (p < 1) return first_gt;

    int slen = q.ilen + 1;
    int from = p + q.tlen;
    int rest = from < line.len ? line.len - from : 0;
    assert(slen + p + rest <= width + 1);
    int inked_rest = from < line.ink ? line.ink - from : 0;
    char moved[kLineCap];
    std::memcpy(moved, q.prefix, static_cast<size_t>(slen));
    std::memcpy(moved + slen, line.s, static_cast<size_t>(p));
    if (inked_rest > 0) std::memcpy(moved + slen + p, line.s + from, static_cast<size_t>(inked_rest));
    assign(line, moved, slen + p + inked_rest);
    line.len = slen + p + rest;
    pad(line, width);
    return q.gt;
}

// Removes the blank after the first '>' (at gt, -1 for none), then a leading blank unless
// the line starts " >"; the line ends padded to width.
void close_up(Line& line, int gt, int width) {
    if (gt >= 0 && gt + 1 < line.len && line.s[gt + 1] == ' ') erase_at(line, gt + 1);
    pad(line, width);
    if (line.s[0] == ' ' && gt != 1) erase_at(line, 0);
    pad(line, width);
}

// ---------------------------------------------------------------------------------------
// The steps of one body line.

// The formatter's place in the text.
struct Flow {
    Text text;
    int width;
    int read = 0;  // read position: where the next line is taken from
};

// A source line as it was taken into the body line.
struct Taken {
    int start;  // position of its first character
    char stop;  // the character stepped over after it; '\0' is the end of the text
    bool cut;   // it filled the width and its source line goes on (or the text ends there)
    bool last;  // the text ended before the width: the last body line
};

// Takes up to a line feed, width characters or the end of the text into line, padded to the
// width, and steps over one more character.
Taken take_source_line(Flow& f, Line& line) {
    const int start = f.read;
    const char* src = f.text.msg + start;
    const int rest = f.text.length - start;
    const int n = find_char(src, rest < f.width ? rest : f.width, '\n');
    assign(line, src, n);
    pad(line, f.width);
    const char stop = src[n];
    f.read = start + n + 1;
    return Taken{start, stop, n == f.width && stop != '\n', n < f.width && n == rest};
}

// The position of the line's first '>', or -1.
int first_gt_of(const Line& line) {
    const int at = find_char(line.s, line.ink, '>');
    return at < line.ink ? at : -1;
}

// The blank a full line breaks at: its last one; -1 when the line ends in a blank or has
// none (a word longer than the line is cut hard).
int break_blank(const Line& line, int width) {
    if (line.s[width - 1] == ' ') return -1;
    int b = width - 2;
    while (b >= 0 && line.s[b] != ' ') --b;
    return b;
}

// Breaks a cut line at its last blank: what follows the blank is read again as the next
// line. A hard cut gives the character stepped over back instead.
void break_cut_line(Flow& f, Line& line, const Taken& taken) {
    const int b = break_blank(line, f.width);
    if (b >= 0) {
        std::memset(line.s + b, ' ', static_cast<size_t>(f.width - b));
        line.ink = b;
        f.read = taken.start + b + 1;
    } else {
        --f.read;
    }
}

// The rest of a cut source line flows on into the next one, unless an empty line follows:
// the line feed ending it becomes a blank. After a line that ended at its line feed this
// rewrites that (already consumed) line feed only.
void join_rest_to_next(Flow& f, const Taken& taken) {
    Text& t = f.text;
    const int from = f.read - 1;
    const int lf = taken.stop == '\n' ? from : from + find_char(t.msg + from, t.length - from, '\n');
    if (lf < t.length && t.msg[lf + 1] != '\n') t.msg[lf] = ' ';
}

// Deletes one blank at the read position from the text: the next line does not start with it.
void drop_next_blank(Flow& f) {
    if (f.read < f.text.length && f.text.msg[f.read] == ' ') text_erase(f.text, f.read);
}

}  // namespace

// One body line per pass: take, break a cut line, move the quote prefix, join, close up, and
// hand it to sink, terminated for the call only (the line buffer holds blanks from len on).
int format_body(char* msg, int width, int rows, const QuoteRule& quote, Sink<BodyLine>& sink) {
    assert(width > 0 && width + 1 < kLineCap);
    const Quote q = quote_of(quote);
    Flow f{Text{msg, static_cast<int>(std::strlen(msg))}, width};
    int countdown = rows + 1;
    Line line;
    blank_line(line);
    while (f.read < f.text.length) {
        const Taken taken = take_source_line(f, line);
        if (taken.cut && taken.stop != ' ') break_cut_line(f, line, taken);  // a word runs past the width
        const int gt = move_quote_prefix(line, first_gt_of(line), q, width);
        join_rest_to_next(f, taken);
        drop_next_blank(f);
        close_up(line, gt, width);
        line.s[line.len] = '\0';
        sink.put(BodyLine{line.s, line.len, taken.last ? -1 : countdown});
        line.s[line.len] = ' ';
        --countdown;
    }
    return f.read;
}

// ---------------------------------------------------------------------------------------
// The writer.

namespace {

// The characters a line keeps at most, without its line end: room for any frame line and
// for the longest header sentence the writer puts out.
constexpr int kLineMax = 254;
// The reply goes to the file in pieces of this many bytes at most: an ordinary reply in one
// or two calls.
constexpr int kOutCap = 4096;

// The reply on its way out. Each line is built at the end of the buffer and ended with the
// form's line end, so the sink takes whole buffers of whole lines as they are.
struct Out {
    char buf[kOutCap];
    int len = 0;   // bytes in buf, the line being built included
    int line = 0;  // where the line being built starts
    ByteSink& sink;
    char eol[2] = {'\n'};  // the line end: LF, or CR LF in the DOS form
    int eol_len = 1;
    bool trim = false;  // no line ends in a blank

    explicit Out(ByteSink& to) : sink(to) {}
};

// Hands the finished lines on.
void flush(Out& out) {
    if (out.len > 0) out.sink.put(std::string_view(out.buf, static_cast<size_t>(out.len)));
    out.len = 0;
    out.line = 0;
}

// The room left in the line being built.
int room(const Out& out) { return kLineMax - (out.len - out.line); }

void put(Out& out, const char* s, int n) {
    if (n > room(out)) n = room(out);
    std::memcpy(out.buf + out.len, s, static_cast<size_t>(n));
    out.len += n;
}

void put_ch(Out& out, char ch) {
    if (room(out) > 0) out.buf[out.len++] = ch;
}

// A zero-terminated text of unknown length, as much of it as the line has room for.
void put_text(Out& out, const char* s) {
    const int most = room(out);
    const void* end = std::memchr(s, '\0', static_cast<size_t>(most));
    put(out, s, end ? static_cast<int>(static_cast<const char*>(end) - s) : most);
}

// Frame pieces: constant texts whose length the compiler knows.
void put_piece(Out& out, const char* piece) { put(out, piece, text_len(piece)); }

// Ends the line being built with the line end. The buffer is handed on once the longest line
// might not fit any more.
void end_line(Out& out) {
    if (out.trim)
        while (out.len > out.line && out.buf[out.len - 1] == ' ') --out.len;
    std::memcpy(out.buf + out.len, out.eol, sizeof out.eol);
    out.len += out.eol_len;
    out.line = out.len;
    if (kOutCap - out.len < kLineMax + 2) flush(out);
}

// Where the reply goes and the frame it is written in.
struct Reply {
    Out& out;
    FrameLayout layout;
    ReplyForm form;
};

// The header line: the reader's own line, or the sentence naming the date and both people.
void write_header(Reply& r, const ReplyHeader& h) {
    Out& out = r.out;
    if (h.reader_line != nullptr) {
        put_text(out, h.reader_line);
    } else {
        if (!(r.form.drop_empty_date && h.date[0] == '\0')) {
            put_piece(out, "On ");
            put_text(out, h.date);
            put_ch(out, ' ');
        }
        put_text(out, h.sender);
        put_piece(out, " wrote to ");
        put_text(out, h.recipient);
    }
    end_line(out);
}

// A row of the frame, its glyphs as CP437 bytes.
void write_row(Out& out, const GlyphRow& row) {
    put(out, row.g, row.n);
    end_line(out);
}

// Copies a border whole; the line has room for it, so only n bytes count.
char* put_border(char* at, const Border& border) {
    std::memcpy(at, border.g, sizeof border.g);
    return at + border.n;
}

// Puts one framed body line, as the formatter yields it; most of the reply is made of them,
// so the line is put together without the room checks of the other lines, and the whole line
// buffer is copied: a copy of known size costs less than one of the line's length. A line
// one longer than the body width (empty quote string) pushes the right edge out.
void write_body_line(Reply& r, const char* line_buf, int len, int rows) {
    static_assert(4 + kLineCap + 4 <= kLineMax, "a framed body line always fits");
    assert(len < kLineCap);
    Out& out = r.out;
    char* at = put_border(out.buf + out.len, r.layout.left);
    std::memcpy(at, line_buf, kLineCap);
    at = put_border(at + len, rows == kThumbCountdown ? r.layout.thumb : r.layout.right);
    out.len = static_cast<int>(at - out.buf);
    end_line(out);
}

// The body lines go into the frame as the formatter yields them; each one's text is the
// formatter's line buffer, kLineCap bytes, as write_body_line copies it.
class BodyToFrame final : public Sink<BodyLine> {
public:
    explicit BodyToFrame(Reply& r) : r_(r) {}
    void put(const BodyLine& line) override { write_body_line(r_, line.text, line.len, line.rows); }

private:
    Reply& r_;
};

}  // namespace

int compose_reply(char* msg, FrameStyle frame, const char* shade, int rows, const ReplyHeader& header,
                  const QuoteRule& quote, ByteSink& sink, const ReplyForm& form) {
    assert(is_frame_style(static_cast<int>(frame)));
    Out out(sink);
    if (form.line_end == ReplyForm::LineEnd::CrLf) {
        std::memcpy(out.eol, "\r\n", 2);
        out.eol_len = 2;
    }
    out.trim = !form.trailing_blanks;
    // A missing shadow character is a blank, so no zero byte ends up inside a line.
    const char beside = shade[0] != '\0' ? shade[0] : ' ';
    const char below = shade[0] != '\0' && shade[1] != '\0' ? shade[1] : ' ';
    Reply r{out, frame_layout(frame, beside, below), form};

    write_header(r, header);
    write_row(out, r.layout.top);
    BodyToFrame body(r);
    const int read = format_body(msg, r.layout.inner_width, rows, quote, body);
    if (r.layout.has_closing) write_row(out, r.layout.closing);
    write_row(out, r.layout.bottom);
    write_row(out, r.layout.shadow);
    flush(out);
    return read;
}

Failure writefile(const Message& message, const Styles& styles, const ReplyForm& form, const char* reply_path) {
    assert(is_frame_style(static_cast<int>(styles.frame)));
    // The formatter re-flows its text in place: it works on a copy.
    char text[kTextChars + 1];
    std::memcpy(text, message.text, sizeof text);
    const ReplyHeader header{message.date, message.sender, message.recipient,
                             message.has_reader_line ? message.reader_line : nullptr};
    const QuoteRule quote{message.recipient_initials, message.quote_string};
    // Written as bytes: the CR LF line ends are in the text already.
    DosFilePtr file = dos_fopen(reply_path, "wb");
    if (file == nullptr) return failure(Fail::ReportAndWait, "Error opening %s\r\n", reply_path);

    FileSink sink(*file);
    compose_reply(text, styles.frame, shadow_pair(styles.shadow), message.lines, header, quote, sink, form);
    if (!sink.ok()) {
        file.reset();  // the old reply stays as it was
        return failure(Fail::Report, "Error writing %s\r\n", reply_path);
    }
    if (!dos_fclose(std::move(file))) return failure(Fail::Report, "Error writing %s\r\n", reply_path);
    return {};
}
