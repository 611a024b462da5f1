// The reply file writer: the header sentence and the framed, re-flowed quote with its shadow;
// and the body formatter that breaks the quoted text into the lines inside the frame.
#include "compose/filerep.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "core/state.h"
#include "core/styles.h"
#include "core/version.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"

namespace {

// Line buffers hold at most W + 1 characters (72) and the terminator.
constexpr int kLineCap = 81;

// The length of a string kept in an array of cap bytes.
int bounded_len(const char* s, int cap) {
    int n = 0;
    while (n < cap && s[n] != '\0') ++n;
    return n;
}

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
// the line starts " >".
void close_up(Line& line, int gt, int width) {
    if (gt >= 0 && gt + 1 < line.len && line.s[gt + 1] == ' ') erase_at(line, gt + 1);
    pad(line, width);
    if (line.s[0] == ' ' && gt != 1) erase_at(line, 0);
}

}  // namespace

// Builds one body line per pass: take, pad, break a cut line, move the quote prefix, join
// the next source line, drop its first blank, close up, yield.
void format_body(char* msg, int width, int rows, BodySink& sink) {
    assert(width > 0 && width + 1 < kLineCap);
    Text t{msg, static_cast<int>(std::strlen(msg))};

    // Quote prefix: up to two of the recipient's initials and '>'; marker length: the
    // initials and the quote string as a reader puts them in front of a quoted line.
    int nlen = bounded_len(kt.tinitials, sizeof kt.tinitials);
    int lstr = bounded_len(kt.qstring, sizeof kt.qstring);
    Quote q{};
    q.tlen = nlen + lstr;
    q.ilen = nlen < 2 ? nlen : 2;
    std::memcpy(q.sstrg, kt.tinitials, static_cast<size_t>(q.ilen));
    q.sstrg[q.ilen] = '>';
    q.sstrg[q.ilen + 1] = '\0';
    q.gt = static_cast<int>(std::strchr(q.sstrg, '>') - q.sstrg);

    int countdown = rows + 1;
    int msglen = text_length(t);
    int count = 0;
    kt.count = 0;
    Line wstrg;
    clear(wstrg);
    while (count < msglen) {
        // Take up to a line feed, W characters or the end of the text; step over one more.
        int start = count;
        const char* src = &text_at(t, start);
        int most = msglen - start < width ? msglen - start : width;
        int n = find_char(src, most, '\n');
        assign(wstrg, src, n);
        if (n < width && start + n == msglen) countdown = -1;
        char c = src[n];  // the character stepped over; '\0' is the end of the text
        bool cut = n == width && c != '\n';
        count = start + n + 1;
        pad(wstrg, width);

        // A cut line breaks at its last blank; a word with no blank before it is cut hard.
        if (cut && c != ' ') {
            int b = -1;
            if (wstrg.s[width - 1] != ' ')
                for (b = width - 2; b >= 0 && wstrg.s[b] != ' ';) --b;
            if (b >= 0) {
                std::memset(wstrg.s + b, ' ', static_cast<size_t>(width - b));
                wstrg.ink = b;
                count = start + b + 1;
            } else {
                --count;
            }
        }

        int gt = move_quote_prefix(wstrg, q, width);

        // Join: the rest of a cut source line flows on into the next one, unless an empty
        // line follows. After a line that ended at its line feed this rewrites that (already
        // consumed) line feed only.
        int lf = c == '\n' ? text_found_lf(t, count - 1) : text_find_lf(t, count - 1);
        if (lf >= 0 && text_at(t, lf + 1) != '\n') text_at(t, lf) = ' ';

        if (count < msglen && text_at(t, count) == ' ') text_erase(t, count);

        close_up(wstrg, gt, width);
        pad(wstrg, width);
        kt.count = count;
        wstrg.s[wstrg.len] = '\0';
        sink.line(wstrg.s, countdown);
        wstrg.s[wstrg.len] = ' ';

        --countdown;
        msglen = text_length(t);
    }
    text_close(t);
    kt.count = count;
}

// ---------------------------------------------------------------------------------------
// The writer.

namespace {

constexpr const char* kTitle = kFrameTitle;

constexpr char kLight = '\xB0';   // light shade: the Windows scroll bars
constexpr char kDark = '\xB2';    // dark shade: the scroll thumb
constexpr char kBlock = '\xDB';   // full block: the horizontal scroll box

// Styles 4 (Computer Paper) and 5 (Windows).
constexpr const char* kPaperTop = "\xDA\xC4\xC2";                // "┌─┬"
constexpr const char* kPaperTopEnd = "\xC2\xC4\xBF";             // "┬─┐"
constexpr const char* kPaperSide = "\xB3o\xB3";                  // "│o│"
constexpr const char* kPaperBottom = "\xC0\xC4\xC1";             // "└─┴"
constexpr const char* kPaperBottomEnd = "\xC4\xC4\xC1\xC4\xD9";  // "──┴─┘"
constexpr const char* kWinTop = "\xC9\xCD\xCD[\xFE]";            // "╔══[■]"
constexpr const char* kWinTopEnd = "[\x12]\xCD\xCD\xBB";         // "[↕]══╗"
constexpr const char* kWinBottom = "\xC8\xCD\xCD";               // "╚══"
constexpr const char* kWinBottomEnd = "\xCD\xCD\xBC";            // "══╝"

// One output line under construction; long enough for any frame line and its line feed.
struct OutLine {
    char text[128];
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

// The reply file and the style it is written in.
struct Reply {
    DosFilePtr file;
    int border;
    int width;
    const char* set;  // frame set of styles 0 to 3
    char s1, s2;
    bool ok = true;
};

// Ends out with a line feed and writes it; after a failed write nothing more is written.
void emit(Reply& r, OutLine& out) {
    out.text[out.len++] = '\n';
    out.text[out.len] = '\0';
    if (r.ok) r.ok = dos_fputs(out.text, *r.file);
    out.len = 0;
}

void write_top(Reply& r) {
    OutLine out;
    if (r.border == 4) {
        put(out, kPaperTop);
        put_n(out, '\xC4', 65);
        put(out, kPaperTopEnd);
    } else if (r.border == 5) {
        put(out, kWinTop);
        put_n(out, '\xCD', 60);
        put(out, kWinTopEnd);
    } else {
        put_ch(out, r.set[0]);
        put_n(out, r.set[4], 71);
        put_ch(out, r.set[1]);
    }
    emit(r, out);
}

// Puts the framed body lines into the file as the formatter yields them.
class FrameSink : public BodySink {
public:
    explicit FrameSink(Reply& r) : r_(r) {}
    void line(const char* text, int rows) override {
        OutLine out;
        if (r_.border == 4) put(out, kPaperSide);
        else if (r_.border == 5) put_ch(out, '\xBA');
        else put_ch(out, r_.set[5]);
        put_text(out, text, r_.width + 1);
        if (r_.border == 4) put(out, kPaperSide);
        else if (r_.border == 5) put_ch(out, rows == 10 ? kDark : kLight);
        else put_ch(out, r_.set[5]);
        put_ch(out, r_.s1);
        emit(r_, out);
    }

private:
    Reply& r_;
};

// The closing blank line (styles 0 to 3), the bottom edge with the title and the shadow row.
void write_bottom(Reply& r) {
    bool no_shadow = r.s1 == ' ' && r.s2 == ' ';
    OutLine out;
    if (r.border < 4) {
        put_ch(out, r.set[5]);
        put_n(out, ' ', 71);
        put_ch(out, r.set[5]);
        if (!no_shadow) put_ch(out, r.s1);
        emit(r, out);
    }
    if (r.border == 4) {
        put(out, kPaperBottom);
        put_n(out, '\xC4', 47);
        put(out, kTitle);
        put(out, kPaperBottomEnd);
        put_ch(out, r.s1);
    } else if (r.border == 5) {
        put(out, kWinBottom);
        put_n(out, kLight, 45);
        put_ch(out, kBlock);
        put_n(out, kLight, 4);
        put(out, kTitle);
        put(out, kWinBottomEnd);
        put_ch(out, r.s1);
    } else {
        put_ch(out, r.set[3]);
        put_n(out, r.set[4], 54);
        put(out, kTitle);
        put_ch(out, r.set[4]);
        put_ch(out, r.set[2]);
        if (!no_shadow) put_ch(out, r.s1);
    }
    emit(r, out);

    if (r.border == 4) {
        put_n(out, r.s2, 72);
    } else if (r.border != 5 || r.s1 != ' ') {
        put_n(out, ' ', 2);
        put_n(out, r.s2, 71);
    }
    emit(r, out);
}

}  // namespace

void writefile(char* msg, const char* replyfile, int border, const char* mdate, int rows,
               const char* addressee, const char* addressor, const char* shade) {
    assert(border >= 0 && border <= 5);
    if (border < 0 || border > 5) border = 2;
    Reply r{nullptr, border, border == 4 ? 65 : border == 5 ? 70 : 71,
            reinterpret_cast<const char*>(&frame_set(line_set_of(static_cast<FrameStyle>(border)))), ' ', ' '};
    // A missing shadow character is a blank, so no zero byte ends up inside a line.
    if (shade[0] != '\0') {
        r.s1 = shade[0];
        if (shade[1] != '\0') r.s2 = shade[1];
    }

    r.file = dos_fopen(replyfile, "w");
    if (r.file == nullptr) {
        clrscr();
        report("Error opening %s\r\n", replyfile);
        getch_plain();
        end_run(1);
    }

    if (std::strstr(kt.mailreaders_name, "BLUE WAVE") != nullptr) {
        r.ok = dos_fputs(kt.tempbuff, *r.file) && dos_fputs("\n", *r.file);
    } else {
        const char* parts[] = {"On ", mdate, " ", addressor, " wrote to ", addressee, "\n"};
        for (const char* part : parts) r.ok = r.ok && dos_fputs(part, *r.file);
    }
    write_top(r);
    FrameSink sink(r);
    format_body(msg, r.width, rows, sink);
    write_bottom(r);

    if (!r.ok) {
        r.file.reset();  // the old reply stays as it was
        report("Error writing %s\r\n", replyfile);
        end_run(1);
    }
    if (!dos_fclose(std::move(r.file))) {
        report("Error writing %s\r\n", replyfile);
        end_run(1);
    }
}
