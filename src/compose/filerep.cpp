// The reply file writer: the header sentence and the framed, re-flowed quote with its shadow;
// and the body formatter that breaks the quoted text into the lines inside the frame.
#include "compose/filerep.h"

#include <cassert>
#include <cstring>

#include "driver/state.h"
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

// ---------------------------------------------------------------------------------------
// The body line being built: its characters and their count, always zero-terminated.
struct Line {
    char s[kLineCap];
    int len = 0;
};

// Pads the line with blanks up to width characters (a longer line stays as it is).
void pad(Line& line, int width) {
    if (line.len < width) {
        std::memset(line.s + line.len, ' ', static_cast<size_t>(width - line.len));
        line.len = width;
    }
    line.s[line.len] = '\0';
}

// Deletes the character at pos (pos < len).
void erase_at(Line& line, int pos) {
    std::memmove(line.s + pos, line.s + pos + 1, static_cast<size_t>(line.len - pos));
    --line.len;
}

// The position of the first '>' at or after from, or -1.
int find_gt(const Line& line, int from) {
    const void* hit = std::memchr(line.s + from, '>', static_cast<size_t>(line.len - from));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - line.s) : -1;
}

// The position of the first occurrence of the quote prefix (ilen initials and '>'), or -1.
int find_prefix(const Line& line, const char* sstrg, int ilen) {
    for (int gt = find_gt(line, 0); gt >= 0; gt = find_gt(line, gt + 1))
        if (gt >= ilen && std::memcmp(line.s + gt - ilen, sstrg, static_cast<size_t>(ilen)) == 0)
            return gt - ilen;
    return -1;
}

// Moves the first occurrence of the quote prefix to the front when it is not there already,
// dropping the tlen characters of the reader's marker that started at it. The line grows by
// at most one character (W + 1 with an empty quote string).
void move_quote_prefix(Line& line, const char* sstrg, int ilen, int tlen, int width) {
    int p = find_prefix(line, sstrg, ilen);
    if (p < 1) return;
    int slen = ilen + 1;
    int rest = p + tlen < line.len ? line.len - p - tlen : 0;
    assert(slen + p + rest <= width + 1);
    char tstrg[kLineCap];
    std::memcpy(tstrg, sstrg, static_cast<size_t>(slen));
    std::memcpy(tstrg + slen, line.s, static_cast<size_t>(p));
    if (rest > 0) std::memcpy(tstrg + slen + p, line.s + p + tlen, static_cast<size_t>(rest));
    line.len = slen + p + rest;
    std::memcpy(line.s, tstrg, static_cast<size_t>(line.len));
    pad(line, width);
}

// Removes the blank after the first '>', then a leading blank unless the line starts " >".
void close_up(Line& line, int width) {
    int gt = find_gt(line, 0);
    if (gt >= 0 && line.s[gt + 1] == ' ') erase_at(line, gt + 1);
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
    int tlen = nlen + lstr;
    char sstrg[4];
    int ilen = nlen < 2 ? nlen : 2;
    std::memcpy(sstrg, kt.tinitials, static_cast<size_t>(ilen));
    sstrg[ilen] = '>';
    sstrg[ilen + 1] = '\0';

    int countdown = rows + 1;
    int msglen = text_length(t);
    int count = 0;
    kt.count = 0;
    Line wstrg;
    while (count < msglen) {
        // Take up to a line feed, W characters or the end of the text; step over one more.
        int start = count;
        const char* src = &text_at(t, start);
        int most = msglen - start < width ? msglen - start : width;
        const void* lf_hit = std::memchr(src, '\n', static_cast<size_t>(most));
        int n = lf_hit ? static_cast<int>(static_cast<const char*>(lf_hit) - src) : most;
        std::memcpy(wstrg.s, src, static_cast<size_t>(n));
        wstrg.len = n;
        if (n < width && start + n == msglen) countdown = -1;
        bool cut = n == width && src[n] != '\n';
        char c = src[n];  // the character stepped over; '\0' is the end of the text
        count = start + n + 1;
        pad(wstrg, width);

        // A cut line breaks at its last blank; a word with no blank before it is cut hard.
        if (cut && c != ' ') {
            int b = -1;
            if (wstrg.s[width - 1] != ' ')
                for (b = width - 2; b >= 0 && wstrg.s[b] != ' ';) --b;
            if (b >= 0) {
                std::memset(wstrg.s + b, ' ', static_cast<size_t>(width - b));
                count = start + b + 1;
            } else {
                --count;
            }
        }

        move_quote_prefix(wstrg, sstrg, ilen, tlen, width);

        // Join: the rest of a cut source line flows on into the next one, unless an empty
        // line follows. After a line that ended at its line feed this rewrites that (already
        // consumed) line feed only.
        int lf = text_find_lf(t, count - 1);
        if (lf >= 0 && text_at(t, lf + 1) != '\n') text_at(t, lf) = ' ';

        if (count < msglen && text_at(t, count) == ' ') text_erase(t, count);

        close_up(wstrg, width);
        pad(wstrg, width);
        kt.count = count;
        sink.line(wstrg.s, countdown);

        --countdown;
        msglen = text_length(t);
    }
    text_close(t);
    kt.count = count;
}

// ---------------------------------------------------------------------------------------
// The writer.

namespace {

// The four frame sets (top-left, top-right, bottom-right, bottom-left, horizontal, vertical),
// the same table the screen primitives draw with.
constexpr char kFrameSets[4][7] = {
    "\xC9\xBB\xBC\xC8\xCD\xBA",  // set 0: double lines
    "\xDA\xBF\xD9\xC0\xC4\xB3",  // set 1: single lines
    "\xD5\xB8\xBE\xD4\xCD\xB3",  // set 2: double horizontal, single vertical
    "\xD6\xB7\xBD\xD3\xC4\xBA",  // set 3: single horizontal, double vertical
};
// The set of each of the frame styles 0 to 3.
constexpr int kStyleSet[4] = {3, 2, 0, 1};

constexpr const char* kTitle = "[ K-Tamro v2.2 ]";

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

// The reply file and the style it is written in.
struct Reply {
    DosFile* file;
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
    if (r.ok) r.ok = dos_fputs(out.text, r.file);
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
        for (int i = 0; i <= r_.width && text[i] != '\0'; ++i) put_ch(out, text[i]);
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
            kFrameSets[kStyleSet[border < 4 ? border : 0]], ' ', ' '};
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
        r.ok = dos_fputs(kt.tempbuff, r.file) && dos_fputs("\n", r.file);
    } else {
        const char* parts[] = {"On ", mdate, " ", addressor, " wrote to ", addressee, "\n"};
        for (const char* part : parts) r.ok = r.ok && dos_fputs(part, r.file);
    }
    write_top(r);
    FrameSink sink(r);
    format_body(msg, r.width, rows, sink);
    write_bottom(r);

    if (!r.ok) {
        dos_fdiscard(r.file);
        report("Error writing %s\r\n", replyfile);
        end_run(1);
    }
    if (!dos_fclose(r.file)) {
        report("Error writing %s\r\n", replyfile);
        end_run(1);
    }
}
