// SPDX-License-Identifier: MIT
// The reply file writer: the header sentence and the framed, re-flowed quote with its shadow;
// and the body formatter that breaks the quoted text into the lines inside the frame.
#include "compose/filerep.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "compose/frame_pieces.h"
#include "core/fail.h"
#include "core/strings.h"
#include "core/styles.h"
#include "core/version.h"
#include "platform/dosfile.h"

namespace {

// Line buffers hold at most W + 1 characters (72) and the terminator.
constexpr int kLineCap = 81;

// ---------------------------------------------------------------------------------------
// The text being consumed.
//
// Deleting the blank at the read position would shift the whole rest of the text once per
// line. Instead the deleted characters collect in a gap that sits at or before the start of
// the line being built: every character the formatter still looks at (logical position
// `from` or later) is at msg[pos + gap]. Before a deletion only the characters between the
// gap and the read position move, and at the end the rest of the text closes the gap once,
// so the text ends exactly as it would with a shift per deletion, in linear time.
struct Text {
    char* msg;
    int end;      // physical position of the terminator; it never moves
    int gap = 0;  // characters deleted so far
    int from = 0;  // logical position of the gap
    int lf = -1;  // physical position of the line feed last found, or end for none
};

int text_length(const Text& t) { return t.end - t.gap; }

// The character at logical position pos (pos >= t.from).
char& text_at(Text& t, int pos) { return t.msg[pos + t.gap]; }

// Deletes the character at logical position pos (pos >= t.from).
void text_erase(Text& t, int pos) {
    std::memmove(t.msg + t.from, t.msg + t.from + t.gap, static_cast<size_t>(pos - t.from));
    t.from = pos;
    ++t.gap;
}

// Closes the gap: the text is contiguous and terminated again.
void text_close(Text& t) {
    std::memmove(t.msg + t.from, t.msg + t.from + t.gap, static_cast<size_t>(t.end - t.gap - t.from + 1));
    t.end -= t.gap;
    t.gap = 0;
}

// The logical position of the first line feed at or after pos, or -1. Line feeds are never
// added and each search starts beyond the one before, so the line feed found last is still
// the first one until it is overwritten or passed; no part of the text is searched twice.
int text_find_lf(Text& t, int pos) {
    int p = pos + t.gap;
    if (t.lf >= p) {
        if (t.lf == t.end) return -1;
        if (t.msg[t.lf] == '\n') return t.lf - t.gap;
        p = t.lf + 1;
    }
    const void* hit = std::memchr(t.msg + p, '\n', static_cast<size_t>(t.end - p));
    t.lf = hit ? static_cast<int>(static_cast<const char*>(hit) - t.msg) : t.end;
    return t.lf == t.end ? -1 : t.lf - t.gap;
}

// Records the line feed at logical position pos, just stepped over, as the one found last:
// what text_find_lf(t, pos) would find, without the search.
int text_found_lf(Text& t, int pos) {
    t.lf = pos + t.gap;
    return pos;
}

// The position of the first c in s[0..n), or n. The first few bytes are looked at inline:
// most lines are short, and for them a library call costs more than the search.
int find_char(const char* s, int n, char c) {
    int i = 0;
    for (int head = n < 16 ? n : 16; i < head; ++i)
        if (s[i] == c) return i;
    if (i == n) return n;
    const void* hit = std::memchr(s + i, c, static_cast<size_t>(n - i));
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

void clear(Line& line) {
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
    char sstrg[4];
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
    std::memcpy(q.sstrg, rule.initials, static_cast<size_t>(q.ilen));
    q.sstrg[q.ilen] = '>';
    q.sstrg[q.ilen + 1] = '\0';
    q.gt = static_cast<int>(std::strchr(q.sstrg, '>') - q.sstrg);
    return q;
}

bool prefix_ends_at(const Line& line, int gt, const Quote& q) {
    if (gt < q.ilen) return false;
    const char* at = line.s + gt - q.ilen;
    return q.ilen == 0 || (at[0] == q.sstrg[0] && (q.ilen == 1 || at[1] == q.sstrg[1]));
}

// Moves the first occurrence of the quote prefix to the front when it is not there already,
// dropping the tlen characters of the reader's marker that started at it. The line grows by
// at most one character (W + 1 with an empty quote string). Returns the position of the
// line's first '>' afterwards, or -1.
int move_quote_prefix(Line& line, const Quote& q, int width) {
    const int first_gt = find_char(line.s, line.ink, '>');
    if (first_gt == line.ink) return -1;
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
    char tstrg[kLineCap];
    std::memcpy(tstrg, q.sstrg, static_cast<size_t>(slen));
    std::memcpy(tstrg + slen, line.s, static_cast<size_t>(p));
    if (inked_rest > 0) std::memcpy(tstrg + slen + p, line.s + from, static_cast<size_t>(inked_rest));
    assign(line, tstrg, slen + p + inked_rest);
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
    int read = 0;    // logical read position: where the next line is taken from
    int length = 0;  // logical length of the text
};

// A source line as it was taken into the body line.
struct Taken {
    int start;  // logical position of its first character
    char stop;  // the character stepped over after it; '\0' is the end of the text
    bool cut;   // it filled the width and its source line goes on (or the text ends there)
    bool last;  // the text ended before the width: the last body line
};

// Takes up to a line feed, width characters or the end of the text into line, padded to the
// width, and steps over one more character.
Taken take_source_line(Flow& f, Line& line) {
    const int start = f.read;
    const char* src = &text_at(f.text, start);
    const int most = f.length - start < f.width ? f.length - start : f.width;
    const int n = find_char(src, most, '\n');
    assign(line, src, n);
    pad(line, f.width);
    const char stop = src[n];
    f.read = start + n + 1;
    return Taken{start, stop, n == f.width && stop != '\n', n < f.width && start + n == f.length};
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
    const int lf = taken.stop == '\n' ? text_found_lf(f.text, f.read - 1) : text_find_lf(f.text, f.read - 1);
    if (lf >= 0 && text_at(f.text, lf + 1) != '\n') text_at(f.text, lf) = ' ';
}

// Deletes one blank at the read position from the text: the next line does not start with it.
void drop_next_blank(Flow& f) {
    if (f.read < f.length && text_at(f.text, f.read) == ' ') {
        text_erase(f.text, f.read);
        f.length = text_length(f.text);
    }
}

// Hands the line to the sink, terminated only for the call.
void yield(Line& line, int rows, BodySink& sink) {
    line.s[line.len] = '\0';
    sink.line(line.s, rows);
    line.s[line.len] = ' ';
}

}  // namespace

// One body line per pass: take, break a cut line, move the quote prefix, join, close up, yield.
int format_body(char* msg, int width, int rows, const QuoteRule& quote, BodySink& sink) {
    assert(width > 0 && width + 1 < kLineCap);
    const Quote q = quote_of(quote);
    Flow f{Text{msg, static_cast<int>(std::strlen(msg))}, width};
    f.length = text_length(f.text);
    int countdown = rows + 1;
    Line line;
    clear(line);
    while (f.read < f.length) {
        const Taken taken = take_source_line(f, line);
        if (taken.cut && taken.stop != ' ') break_cut_line(f, line, taken);  // a word runs past the width
        const int gt = move_quote_prefix(line, q, width);
        join_rest_to_next(f, taken);
        drop_next_blank(f);
        close_up(line, gt, width);
        yield(line, taken.last ? -1 : countdown, sink);
        --countdown;
    }
    text_close(f.text);
    return f.read;
}

// ---------------------------------------------------------------------------------------
// The writer.

namespace {

using namespace frame_pieces;
constexpr const char* kTitle = kFrameTitle;

// One output line under construction; long enough for any frame line or header sentence
// and its line feed.
struct OutLine {
    char text[256];
    int len = 0;
};

void put(OutLine& out, const char* s) {
    while (*s != '\0' && out.len < static_cast<int>(sizeof out.text) - 2) out.text[out.len++] = *s++;
}

void put_n(OutLine& out, char ch, int n) {
    for (; n > 0 && out.len < static_cast<int>(sizeof out.text) - 2; --n) out.text[out.len++] = ch;
}

void put_ch(OutLine& out, char ch) { put_n(out, ch, 1); }

// Puts at most max characters of s, up to its terminator.
void put_text(OutLine& out, const char* s, int max) {
    int room = static_cast<int>(sizeof out.text) - 2 - out.len;
    int most = max < room ? max : room;
    const void* end = std::memchr(s, '\0', static_cast<size_t>(most));
    int n = end ? static_cast<int>(static_cast<const char*>(end) - s) : most;
    std::memcpy(out.text + out.len, s, static_cast<size_t>(n));
    out.len += n;
}

// Where the reply goes and the style it is written in.
struct Reply {
    ReplySink& out;
    FrameStyle style;
    FrameSet set;  // the style's line set
    ReplyForm form;
    char s1 = ' ', s2 = ' ';  // the shadow beside the frame and below it
    bool ok = true;
};

bool no_shadow(const Reply& r) { return r.s1 == ' ' && r.s2 == ' '; }

// Ends out with a line feed and writes it; after a failed write nothing more is written.
void emit(Reply& r, OutLine& out) {
    if (!r.form.trailing_blanks)
        while (out.len > 0 && out.text[out.len - 1] == ' ') --out.len;
    out.text[out.len++] = '\n';
    out.text[out.len] = '\0';
    if (r.ok) r.ok = r.out.put(out.text);
    out.len = 0;
}

// The header line: the reader's own line, or the sentence naming the date and both people.
void write_header(Reply& r, const ReplyHeader& h) {
    OutLine out;
    if (h.reader_line != nullptr) {
        put(out, h.reader_line);
    } else {
        if (!(r.form.drop_empty_date && h.date[0] == '\0')) {
            put(out, "On ");
            put(out, h.date);
            put(out, " ");
        }
        put(out, h.sender);
        put(out, " wrote to ");
        put(out, h.recipient);
    }
    emit(r, out);
}

void write_top(Reply& r) {
    OutLine out;
    if (r.style == FrameStyle::ComputerPaper) {
        put(out, kPaperTop);
        put_n(out, r.set.horizontal, kPaperWidth - text_len(kPaperTop) - text_len(kPaperTopEnd));
        put(out, kPaperTopEnd);
    } else if (r.style == FrameStyle::Windows) {
        put(out, kWinTop);
        // The control boxes are wider than the corners: the fill is 10 less than the body width.
        put_n(out, r.set.horizontal, kWindowsWidth - text_len(kWinTop) - text_len(kWinTopEnd));
        put(out, kWinTopEnd);
    } else {
        put_ch(out, r.set.top_left);
        put_n(out, r.set.horizontal, kLinesInner);
        put_ch(out, r.set.top_right);
    }
    emit(r, out);
}

// Puts the framed body lines into the file as the formatter yields them.
class FrameSink : public BodySink {
public:
    explicit FrameSink(Reply& r) : r_(r), width_(inner_width(r.style)) {}
    void line(const char* text, int rows) override {
        OutLine out;
        if (r_.style == FrameStyle::ComputerPaper) put(out, kPaperSide);
        else put_ch(out, r_.set.vertical);
        // A line one longer than the body width (empty quote string) pushes the right edge out.
        put_text(out, text, width_ + 1);
        if (r_.style == FrameStyle::ComputerPaper) put(out, kPaperSide);
        else if (r_.style == FrameStyle::Windows) put_ch(out, rows == kThumbCountdown ? kDark : kLight);
        else put_ch(out, r_.set.vertical);
        put_ch(out, r_.s1);  // a blank one too, unlike the closing line and bottom of a line frame
        emit(r_, out);
    }

private:
    Reply& r_;
    int width_;
};

// The blank line a line frame closes with before its bottom edge.
void write_closing_line(Reply& r) {
    OutLine out;
    put_ch(out, r.set.vertical);
    put_n(out, ' ', kLinesInner);
    put_ch(out, r.set.vertical);
    if (!no_shadow(r)) put_ch(out, r.s1);
    emit(r, out);
}

void put_paper_bottom(OutLine& out, const Reply& r) {
    put(out, kPaperBottom);
    put_n(out, r.set.horizontal, kPaperWidth - text_len(kPaperBottom) - kTitleLen - text_len(kPaperBottomEnd));
    put(out, kTitle);
    put(out, kPaperBottomEnd);
    put_ch(out, r.s1);
}

// The bottom edge of a window is its horizontal scroll bar, with the scroll box near its end.
void put_windows_bottom(OutLine& out, const Reply& r) {
    const int track = kWindowsWidth - text_len(kWinBottom) - kTitleLen - text_len(kWinBottomEnd);
    put(out, kWinBottom);
    put_n(out, kLight, track - 1 - kScrollBoxFromEnd);
    put_ch(out, kBlock);
    put_n(out, kLight, kScrollBoxFromEnd);
    put(out, kTitle);
    put(out, kWinBottomEnd);
    put_ch(out, r.s1);
}

// The title stands one horizontal line before the bottom right corner.
void put_lines_bottom(OutLine& out, const Reply& r) {
    put_ch(out, r.set.bottom_left);
    put_n(out, r.set.horizontal, kLinesInner - kTitleLen - 1);
    put(out, kTitle);
    put_ch(out, r.set.horizontal);
    put_ch(out, r.set.bottom_right);
    if (!no_shadow(r)) put_ch(out, r.s1);
}

void write_bottom(Reply& r) {
    OutLine out;
    if (r.style == FrameStyle::ComputerPaper) put_paper_bottom(out, r);
    else if (r.style == FrameStyle::Windows) put_windows_bottom(out, r);
    else put_lines_bottom(out, r);
    emit(r, out);
}

void write_shadow_row(Reply& r) {
    OutLine out;
    if (r.style == FrameStyle::ComputerPaper) {
        // Kept as it was: from under the first column, one longer than the frame.
        put_n(out, r.s2, kPaperWidth + 1);
    } else if (r.style == FrameStyle::Windows) {
        // Up to under the shadow beside the frame; with no shadow the row stays empty.
        if (r.s1 != ' ') {
            put_n(out, ' ', kShadowIndent);
            put_n(out, r.s2, kWindowsWidth + 1 - kShadowIndent);
        }
    } else {
        // Kept as it was: as long as the frame, one short of the shadow beside it.
        put_n(out, ' ', kShadowIndent);
        put_n(out, r.s2, kLinesWidth - kShadowIndent);
    }
    emit(r, out);
}

// The reply file as a sink: text mode turns each line feed into CR LF.
class FileSink : public ReplySink {
public:
    explicit FileSink(DosFile& file) : file_(file) {}
    bool put(const char* text) override { return dos_fputs(text, file_); }

private:
    DosFile& file_;
};

}  // namespace

int compose_reply(char* msg, FrameStyle frame, const char* shade, int rows, const ReplyHeader& header,
                  const QuoteRule& quote, ReplySink& out, const ReplyForm& form) {
    assert(is_frame_style(static_cast<int>(frame)));
    Reply r{out, frame, frame_set(line_set_of(frame)), form};
    // A missing shadow character is a blank, so no zero byte ends up inside a line.
    if (shade[0] != '\0') {
        r.s1 = shade[0];
        if (shade[1] != '\0') r.s2 = shade[1];
    }

    write_header(r, header);
    write_top(r);
    FrameSink sink(r);
    const int read = format_body(msg, inner_width(frame), rows, quote, sink);
    if (is_line_frame(frame)) write_closing_line(r);
    write_bottom(r);
    write_shadow_row(r);
    return r.ok ? read : -1;
}

int writefile(char* msg, const char* replyfile, FrameStyle frame, const char* shade, int rows,
              const ReplyHeader& header, const QuoteRule& quote, const ReplyForm& form) {
    assert(is_frame_style(static_cast<int>(frame)));
    DosFilePtr file = dos_fopen(replyfile, form.line_end == ReplyForm::LineEnd::CrLf ? "w" : "wb");
    if (file == nullptr) fail_run(Fail::ReportAndWait, "Error opening %s\r\n", replyfile);

    FileSink out(*file);
    const int read = compose_reply(msg, frame, shade, rows, header, quote, out, form);
    // fail_run clears the window before the report; nothing on it is needed any more.
    if (read < 0) {
        file.reset();  // the old reply stays as it was
        fail_run(Fail::Report, "Error writing %s\r\n", replyfile);
    }
    if (!dos_fclose(std::move(file))) fail_run(Fail::Report, "Error writing %s\r\n", replyfile);
    return read;
}
