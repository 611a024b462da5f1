// SPDX-License-Identifier: MIT
// The fuzz target of the e-mail draft: read, then written back as the framed reply in either
// charset; the parts must lie in their places and the frame must be clean and straight.
#include "targets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "checks.h"
#include "compose/textframe.h"
#include "core/utf8.h"
#include "driver/email_reply.h"
#include "readers/email.h"
#include "readers/encoded_words.h"

namespace fuzz {

namespace {

class StringSink : public ByteSink {
public:
    void put(const std::string_view& bytes) override { out.append(bytes); }
    std::string out;
};

bool within(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// The parts of a draft: views into it, in their places; a quote that fits its buffer.
void check_draft(std::string_view draft, const EmailDraft& d, const char* quote, size_t cap) {
    expect(within(d.headers, draft) && within(d.lead, draft) && within(d.attribution, draft) && within(d.tail, draft),
           "a part of the draft lies outside it");
    expect(draft.substr(0, d.headers.size()) == d.headers, "the header block is not the draft's front");
    expect(draft.substr(d.headers.size(), d.lead.size()) == d.lead, "the lead does not follow the header block");
    expect(draft.size() >= d.tail.size() && draft.substr(draft.size() - d.tail.size()) == d.tail,
           "the tail is not the draft's end");
    expect(d.quote_len < cap && std::strlen(quote) == d.quote_len, "the quote's length is wrong");
    expect((d.kind == DraftKind::Reply) == (d.quote_len > 0), "a reply without a quote, or a quote with nothing to frame");
    expect(std::strlen(d.said.date) == 0 || std::strlen(d.said.date) == 8, "a date that is not MM-DD-YY");
    expect(d.quote_len == 0 || (quote[0] != '\n' && quote[d.quote_len - 1] != '\n'), "empty lines at an end of the quote");
    const size_t recipient_len = std::strlen(d.recipient);
    expect(d.followup == (d.first_group > 0) && d.first_group <= recipient_len, "a followup's first group outside its groups");
    const std::string_view named = sentence_recipient(d);
    expect(named.data() == d.recipient && (named.size() == recipient_len || named.size() == d.first_group),
           "the sentence names neither all the groups nor the first");
    expect(!d.followup || (d.recipient[recipient_len - 1] != ' ' && d.recipient[recipient_len - 1] != ','),
           "a followup's groups end in a separator");
}

// The display columns of one line of UTF-8; -1 when it holds a control character.
int clean_columns(std::string_view line) {
    int cols = 0;
    for (size_t at = 0; at < line.size();) {
        const Utf8Char c = utf8_decode(line.substr(at));
        if (is_control_char(c.cp)) return -1;
        cols += display_width_at(line, at);
        at += c.len;
    }
    return cols;
}

// A list item's marker as the re-flow keeps it: "-", "*", "+", "•", "1.", "12)", "a)".
bool is_list_marker(std::string_view token) {
    if (token == "-" || token == "*" || token == "+" || token == "\u2022") return true;
    if (token.size() < 2 || token.size() > 4 || (token.back() != '.' && token.back() != ')')) return false;
    const std::string_view mark = token.substr(0, token.size() - 1);
    bool digits = true;
    for (char c : mark) digits = digits && c >= '0' && c <= '9';
    return digits || (mark.size() == 1 && mark[0] >= 'a' && mark[0] <= 'z');
}

// A body row that holds one word, with the frame's side, an indent, quote markers or a list
// item's marker in front of it: "│> > word", "│    word", "│   -    word" (a word too wide for
// the room after its item's marker stays whole there).
bool one_word_row(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && line[at] != ' ' && line[at] != '>') ++at;  // the frame's side
    while (at < line.size() && (line[at] == ' ' || line[at] == '>')) ++at;
    const size_t blank = line.find(' ', at);
    if (blank == std::string_view::npos) return true;
    if (!is_list_marker(line.substr(at, blank - at))) return false;
    at = line.find_first_not_of(' ', blank);
    return at != std::string_view::npos && line.find(' ', at) == std::string_view::npos;
}

// A body row that holds a word wider than any frame's inside (after quote markers or a list
// marker, as the re-flow keeps them in front of it): it may pass the right side.
bool holds_wide_word(std::string_view line) {
    constexpr int kNarrowestInside = 60;
    for (size_t at = 0; at < line.size();) {
        const size_t blank = std::min(line.find(' ', at), line.size());
        if (text_columns(line.substr(at, blank - at)) > kNarrowestInside) return true;
        at = blank + 1;
    }
    return false;
}

// The frame K-Tamro wrote (from its top edge to the empty line for the answer): no trailing
// blank, no control character, within 78 columns, and a straight right border: every line
// ends where the top edge ends, or one further with the shadow beside it; only a row that
// holds one word wider than the frame passes it.
void check_frame(std::string_view frame, bool utf8) {
    int top = -1;
    for (size_t at = 0; at < frame.size();) {
        size_t lf = frame.find('\n', at);
        expect(lf != std::string_view::npos, "a frame line without its LF");
        if (lf == std::string_view::npos) return;
        const std::string_view line = frame.substr(at, lf - at);
        at = lf + 1;
        expect(line.empty() || line.back() != ' ', "a trailing blank in the frame");
        if (!utf8) continue;
        const int cols = clean_columns(line);
        // A row holding a word wider than the frame's inside stands without the right side.
        const bool wide_word = top >= 0 && cols != top && cols != top + 1 && (one_word_row(line) || holds_wide_word(line));
        expect(cols >= 0 && (cols <= 78 || wide_word), "a frame line with a control character or over 78 columns");
        if (top < 0) top = cols;
        else if (!line.empty() && !wide_word) expect(cols == top || cols == top + 1, "the right border is not straight");
    }
}

bool is_utf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = utf8_decode(text.substr(at));
        if (c.cp == kReplacementChar && c.len == 1) return false;
        at += c.len;
    }
    return true;
}

// The encoded words of the whole draft, decoded into buffers of two sizes: the output fits
// its buffer, and a text with no "=?" comes out as it went in.
void check_encoded_words(std::string_view draft, const char* to) {
    for (size_t cap : {size_t{7}, size_t{4096}}) {
        std::string out(cap, 'x');
        const size_t n = decode_encoded_words(draft, to, out.data(), cap);
        expect(n < cap && out[n] == '\0', "decoded words overrun their buffer");
        if (draft.find("=?") == std::string_view::npos && draft.size() < cap && draft.find('\0') == std::string_view::npos)
            expect(std::string_view(out.data(), n) == draft, "text without encoded words changed");
    }
}

}  // namespace

void run_email(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const Styles styles{static_cast<FrameStyle>(data[0] % kFrameStyles), static_cast<ShadowStyle>(data[1] % kShadowStyles)};
    constexpr Charset kCharsets[] = {Charset::Cp437, Charset::Utf8, Charset::EightBit, Charset::Utf8};
    const Charset cs = kCharsets[data[2] & 3];
    const std::string draft(reinterpret_cast<const char*>(data) + 3, size - 3);
    // The names are decoded into the reply's charset, as the run does: bits 2-3 choose an
    // 8-bit one.
    constexpr const char* kEightBit[] = {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "ASCII"};
    const char* names_in = cs == Charset::Cp437 ? "CP437" : cs == Charset::Utf8 ? "UTF-8" : kEightBit[(data[2] >> 2) & 3];
    check_encoded_words(draft, names_in);
    char quote[6001];
    const EmailDraft d = read_email_draft(draft, "Nora Whitfield", quote, names_in);
    check_draft(draft, d, quote, sizeof quote);
    expect(std::strlen(d.said.sender) < sizeof d.said.sender && std::strlen(d.recipient) < sizeof d.recipient,
           "a name longer than its buffer");
    if (std::strcmp(names_in, "UTF-8") == 0 && is_utf8(draft))
        expect(is_utf8(d.said.sender) && is_utf8(d.recipient), "a name decoded into UTF-8 is not UTF-8");
    if (d.kind != DraftKind::Reply) return;

    const EmailReply reply = email_reply(d, quote);
    const std::string lead(reply.lead);
    expect(lead == std::string(d.headers) + std::string(d.lead), "the reply's lead is not the header block and lead");
    StringSink sink;
    write_email_reply(reply, styles, cs, sink);
    const std::string& out = sink.out;
    expect(out.compare(0, lead.size(), lead) == 0, "the reply does not start with the lead");
    expect(out.size() >= lead.size() + d.tail.size() &&
               out.compare(out.size() - d.tail.size(), d.tail.size(), d.tail) == 0,
           "the reply does not end with the tail");
    StringSink said;
    write_sentence(reply.sentence, cs, said);
    expect(out.compare(lead.size(), said.out.size(), said.out) == 0, "the sentence does not follow the lead");
    const size_t frame_at = lead.size() + said.out.size();
    check_frame(std::string_view(out).substr(frame_at, out.size() - d.tail.size() - frame_at), cs == Charset::Utf8);
    if (cs == Charset::EightBit) {
        // The decoded names of the sentence may hold bytes of their own; the rest may not.
        bool only_draft_bytes = true;
        for (size_t i = 0; i < out.size(); ++i) {
            if (i == lead.size()) i += said.out.size();
            if (i >= out.size()) break;
            const char c = out[i];
            only_draft_bytes = only_draft_bytes && (static_cast<unsigned char>(c) < 0x80 || draft.find(c) != std::string::npos);
        }
        expect(only_draft_bytes, "an 8-bit reply holds a byte above 127 that the draft does not");
    }
}

}  // namespace fuzz
