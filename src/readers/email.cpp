// SPDX-License-Identifier: MIT
// The e-mail draft reader: finds the header block, the attribution and the quote in a draft,
// and takes the quote out with one level of markers removed and the sender's signature left
// out.
#include "readers/email.h"

#include <cstring>

#include "core/utf8.h"
#include "readers/encoded_words.h"
#include "readers/newsgroups.h"

namespace {

// One line of the draft: its text is [begin, end), without the line end; next is where the
// line after it starts (the draft's size after the last line).
struct Line {
    size_t begin, end, next;
};

Line line_at(std::string_view d, size_t pos) {
    const size_t lf = d.find('\n', pos);
    const size_t end = lf == std::string_view::npos ? d.size() : lf;
    const size_t trimmed = end > pos && d[end - 1] == '\r' ? end - 1 : end;
    return {pos, trimmed, lf == std::string_view::npos ? d.size() : lf + 1};
}

std::string_view text_of(std::string_view d, const Line& l) { return d.substr(l.begin, l.end - l.begin); }

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

bool is_blank(std::string_view s) {
    for (char c : s)
        if (!is_blank_char(c)) return false;
    return true;
}

bool is_quoted(std::string_view s) { return !s.empty() && s[0] == '>'; }

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && is_blank_char(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trim_end(s);
    while (!s.empty() && is_blank_char(s.front())) s.remove_prefix(1);
    return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ---------------------------------------------------------------------------------------
// The header block.

// The length of the field name when line starts "Name:" (printable ASCII but ':'), else 0.
size_t field_name_length(std::string_view line) {
    size_t n = 0;
    while (n < line.size() && line[n] > ' ' && line[n] < 127 && line[n] != ':') ++n;
    return n < line.size() && line[n] == ':' ? n : 0;
}

bool is_field(std::string_view line, std::string_view name) {
    if (field_name_length(line) != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (lower(line[i]) != name[i]) return false;
    return true;
}

// Where the header block ends, after its closing empty line; 0 when the draft has none.
size_t header_block_end(std::string_view d) {
    bool known = false;
    for (size_t pos = 0; pos < d.size();) {
        const Line l = line_at(d, pos);
        const std::string_view text = text_of(d, l);
        if (text.empty()) return known && pos > 0 ? l.next : 0;
        const bool folded = pos > 0 && is_blank_char(text[0]);
        if (!folded && field_name_length(text) == 0) return 0;
        known = known || is_field(text, "from") || is_field(text, "to") || is_field(text, "subject") ||
                is_field(text, "newsgroups");
        pos = l.next;
    }
    return known ? d.size() : 0;
}

// The value of the first `name` field in the block, its folded lines joined with blanks, cut
// to the buffer.
template <size_t N>
std::string_view field_value(std::string_view block, std::string_view name, char (&buf)[N]) {
    size_t len = 0;
    bool in_field = false;
    for (size_t pos = 0; pos < block.size();) {
        const Line l = line_at(block, pos);
        std::string_view text = text_of(block, l);
        pos = l.next;
        if (in_field && (text.empty() || !is_blank_char(text[0]))) break;
        if (!in_field) {
            if (!is_field(text, name)) continue;
            in_field = true;
            text.remove_prefix(name.size() + 1);
        }
        for (char c : text)
            if (len + 1 < N) buf[len++] = is_blank_char(c) ? ' ' : c;
        if (len + 1 < N) buf[len++] = ' ';
    }
    return in_field ? trim(std::string_view(buf, len)) : std::string_view{};
}

// The first address of an address list: up to a comma outside quotes and angle brackets.
std::string_view first_address(std::string_view list) {
    bool quoted = false;
    int angle = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '\\' && quoted) ++i;
        else if (c == '"') quoted = !quoted;
        else if (!quoted && c == '<') ++angle;
        else if (!quoted && c == '>' && angle > 0) --angle;
        else if (!quoted && angle == 0 && c == ',') return list.substr(0, i);
    }
    return list;
}

// The name an address shows: its display name ("Nora Whitfield <nora@...>", quotes and
// backslash escapes removed), its comment ("nora@... (Nora Whitfield)"), else the address.
std::string_view display_name(std::string_view address) {
    address = trim(address);
    const size_t lt = address.find('<');
    if (lt != std::string_view::npos) {
        std::string_view name = trim(address.substr(0, lt));
        if (!name.empty() && name.back() == '(') name = trim(name.substr(0, name.size() - 1));  // "Dale (<d@...>)"
        if (!name.empty()) return name;
        const size_t gt = address.find('>', lt);
        return trim(address.substr(lt + 1, gt == std::string_view::npos ? gt : gt - lt - 1));
    }
    const size_t open = address.find('('), close = address.rfind(')');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
        const std::string_view comment = trim(address.substr(open + 1, close - open - 1));
        if (!comment.empty()) return comment;
    }
    return address;
}

// The charset parameter of a Content-Type value ("text/plain; charset=\"UTF-8\""); empty
// when there is none.
std::string_view charset_parameter(std::string_view value) {
    for (size_t semi = value.find(';'); semi != std::string_view::npos; semi = value.find(';', semi + 1)) {
        std::string_view param = trim(value.substr(semi + 1, value.find(';', semi + 1) - semi - 1));
        const size_t eq = param.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = trim(param.substr(0, eq));
        if (name.size() != 7) continue;
        bool same = true;
        for (size_t i = 0; i < 7; ++i) same = same && lower(name[i]) == "charset"[i];
        if (!same) continue;
        std::string_view v = trim(param.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return trim(v);
    }
    return {};
}

// Copies a name into dst without its quotes and the backslashes of its escapes, cut before
// the UTF-8 character that does not fit.
template <size_t N>
void copy_name(char (&dst)[N], std::string_view name) {
    char plain[N + kUtf8Max];  // room for the whole character that crosses the end of dst
    size_t len = 0;
    for (size_t i = 0; i < name.size() && len < sizeof plain; ++i) {
        if (name[i] == '"') continue;
        if (name[i] == '\\' && i + 1 < name.size()) ++i;
        plain[len++] = name[i];
    }
    const size_t n = utf8_cut(std::string_view(plain, len), N - 1);
    std::memcpy(dst, plain, n);
    dst[n] = '\0';
    // A name cut by the buffer may end in a blank now.
    for (size_t end = n; end > 0 && dst[end - 1] == ' '; --end) dst[end - 1] = '\0';
}

// The charset parameter of the Content-Type in a header block, into out; empty when there is
// none or it does not fit.
template <size_t N>
void declared_charset_of(std::string_view headers, char (&out)[N]) {
    char type[256];
    const std::string_view charset = charset_parameter(field_value(headers, "content-type", type));
    out[0] = '\0';
    if (charset.empty() || charset.size() >= N) return;  // an empty view may have no data to copy
    std::memcpy(out, charset.data(), charset.size());
    out[charset.size()] = '\0';
}

// The name of an address (see display_name), quotes gone and encoded words decoded into
// charset, into dst.
template <size_t N>
void set_name(char (&dst)[N], std::string_view address, const char* charset) {
    char plain[2 * N];
    copy_name(plain, display_name(address));
    decode_encoded_words(plain, charset, dst, N);
}

// The sender as the sentence names it: the attribution's name without its address, decoded;
// a dated attribution that names nobody (aerc's "UTC, wrote:") takes the name in To:, the
// one the reply goes to, and without that it is kept as it is.
void name_the_sender(EmailDraft& d, const char* charset) {
    const AttributionForm form = d.said.form;
    if (form == AttributionForm::None || form == AttributionForm::Unrecognised) return;
    char to[512];
    const std::string_view name = d.said.sender[0] ? std::string_view(d.said.sender)
                                                    : first_address(field_value(d.headers, "to", to));
    char sender[sizeof d.said.sender];
    const size_t n = utf8_cut(name, sizeof sender - 1);
    if (n > 0) std::memcpy(sender, name.data(), n);
    sender[n] = '\0';
    set_name(d.said.sender, sender, charset);
    if (d.said.sender[0] == '\0') {
        d.said = Attribution{};
        d.said.form = AttributionForm::Unrecognised;
    }
}

// ---------------------------------------------------------------------------------------
// The quote.

// A quoted line with its first level of markers removed: '>' and one optional blank.
std::string_view one_level_removed(std::string_view line) {
    line.remove_prefix(1);
    if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
    return line;
}

// The markers left at the front of a line: their number, and the length of the prefix they
// make with the blanks between them and one blank after the last.
struct Depth {
    int markers = 0;
    size_t prefix = 0;
};

Depth depth_of(std::string_view s) {
    Depth d;
    for (size_t at = 0;;) {
        while (at < s.size() && s[at] == ' ') ++at;
        if (at >= s.size() || s[at] != '>') break;
        ++d.markers;
        d.prefix = ++at;
    }
    if (d.markers > 0 && d.prefix < s.size() && s[d.prefix] == ' ') ++d.prefix;
    return d;
}

// The signature separator: "-- ", blanks after it allowed.
bool is_signature_mark(std::string_view s) { return s.size() >= 3 && s.substr(0, 3) == "-- " && is_blank(s.substr(3)); }

// The quote text being written into the caller's buffer, cut at its end.
struct QuoteOut {
    char* buf;
    size_t cap;
    size_t len = 0;
    size_t line_start = 0;  // where the line being written began
    bool cut = false;

    void put(std::string_view bytes) {
        if (cut) return;
        const size_t room = cap - 1 - len;
        if (bytes.size() > room) {
            cut = true;
            if (line_start > 0) {
                len = line_start;  // the line that does not fit goes as a whole
                return;
            }
            bytes = bytes.substr(0, utf8_cut(bytes, room));
        }
        // A zero byte would end the text early: it is shown as '?', as controls are.
        for (char c : bytes) buf[len++] = c == '\0' ? '?' : c;
    }
    void new_line() {
        if (cut) return;
        if (len + 1 > cap - 1) {
            cut = true;  // the lines written so far are whole
            return;
        }
        buf[len++] = '\n';
        line_start = len;
    }
    // Ends the text: no empty line at its end, no line feed after its last line.
    void finish() {
        while (len > 0 && buf[len - 1] == '\n') --len;
        buf[len] = '\0';
    }
};

// Where the quote is in the draft: its lines are [begin, end).
struct QuoteRun {
    size_t begin, end;
};

// The first run of quoted lines at or after from; begin == end == npos when there is none.
QuoteRun find_quote(std::string_view d, size_t from) {
    size_t pos = from;
    while (pos < d.size() && !is_quoted(text_of(d, line_at(d, pos)))) pos = line_at(d, pos).next;
    if (pos >= d.size()) return {std::string_view::npos, std::string_view::npos};
    const size_t begin = pos;
    while (pos < d.size() && is_quoted(text_of(d, line_at(d, pos)))) pos = line_at(d, pos).next;
    return {begin, pos};
}

// Whether the quoted line after l, still in the run, continues l's soft break: it has the
// same depth and is neither empty nor the signature separator.
bool continues(std::string_view d, const Line& l, size_t run_end, std::string_view content) {
    if (l.next >= run_end) return false;
    const std::string_view next = one_level_removed(text_of(d, line_at(d, l.next)));
    if (is_blank(next) || is_signature_mark(next)) return false;
    return depth_of(next).markers == depth_of(content).markers;
}

// Whether a line after a signature mark is history, not signature: a deeper quote, an
// attribution, or the rule of a quoted "Original Message" or forward.
bool is_history(std::string_view content) {
    if (is_quoted(content)) return true;
    const std::string_view t = trim(content);
    if (t.substr(0, 5) == "-----" || t.substr(0, 5) == "_____") return true;
    const AttributionForm form = read_attribution(t).form;
    return form != AttributionForm::None && form != AttributionForm::Unrecognised;
}

// The lines of the sender's signature when the quoted line at `from` is its mark: it is one
// only when nothing but the signature follows up to the end of the quote (no history).
// Returns the lines after the mark, empty ones at the end not counted; -1 for no signature.
int signature_lines(std::string_view d, size_t from, size_t run_end) {
    int lines = 0, text_lines = 0;
    for (size_t pos = line_at(d, from).next; pos < run_end;) {
        const Line l = line_at(d, pos);
        pos = l.next;
        const std::string_view content = one_level_removed(text_of(d, l));
        if (is_history(content)) return -1;
        ++lines;
        if (!is_blank(content)) text_lines = lines;
    }
    return text_lines;
}

// Writes the quote with one level removed, up to the sender's signature.
void take_quote(std::string_view d, QuoteRun run, QuoteOut& out, int& signature) {
    bool joining = false;  // the line before ended in a soft break that this one continues
    bool started = false;  // a non-empty line has been written
    for (size_t pos = run.begin; pos < run.end && !out.cut;) {
        const Line l = line_at(d, pos);
        pos = l.next;
        const std::string_view content = one_level_removed(text_of(d, l));
        if (is_signature_mark(content) && (signature = signature_lines(d, l.begin, run.end)) >= 0) break;
        if (!started && is_blank(content)) continue;
        std::string_view piece = content;
        if (joining) {
            piece = trim(piece.substr(depth_of(piece).prefix));
            out.put(" ");
        } else if (started) {
            out.new_line();
        }
        started = true;
        // A soft break: a line ending in a blank that is no signature separator, at any depth.
        const bool soft = !is_blank(content) && is_blank_char(content.back()) &&
                          !is_signature_mark(content.substr(depth_of(content).prefix));
        joining = soft && continues(d, l, run.end, content);
        out.put(trim_end(piece));
    }
    out.finish();
}

// The attribution: the last non-blank line before the quote, after the header block. Sets the
// draft's lead and attribution.
void find_attribution(std::string_view d, size_t headers_end, size_t quote_begin, EmailDraft& draft) {
    size_t candidate = std::string_view::npos;
    for (size_t pos = headers_end; pos < quote_begin;) {
        const Line l = line_at(d, pos);
        if (!is_blank(text_of(d, l))) candidate = l.begin;
        pos = l.next;
    }
    if (candidate == std::string_view::npos) {
        draft.lead = d.substr(headers_end, quote_begin - headers_end);
        return;
    }
    draft.lead = d.substr(headers_end, candidate - headers_end);
    draft.attribution = text_of(d, line_at(d, candidate));
}

// The recipient: a followup's groups, else the name in From:, else the user's own.
void name_the_recipient(EmailDraft& d, const char* own_name, const char* charset) {
    char value[512];
    const std::string_view groups = field_value(d.headers, "newsgroups", value);
    d.first_group = join_newsgroups(groups, d.recipient, sizeof d.recipient);
    d.followup = d.first_group > 0;
    if (d.followup) return;
    const std::string_view from_value = field_value(d.headers, "from", value);
    if (!from_value.empty()) set_name(d.recipient, first_address(from_value), charset);
    else if (own_name != nullptr) copy_name(d.recipient, own_name);
}

// A news reader's reply by mail to the author: its attribution says "you wrote" (slrn's "In
// comp.misc, you wrote:", tin's "In article <msgid> you wrote:"), or tin's X-Newsgroups: names
// the article's groups.
bool is_news_mail_reply(const EmailDraft& d) {
    if (d.followup) return false;
    const std::string_view sender = d.said.sender;
    if (sender.size() == 3 && lower(sender[0]) == 'y' && sender.substr(1) == "ou") return true;
    for (size_t pos = 0; pos < d.headers.size(); pos = line_at(d.headers, pos).next)
        if (is_field(text_of(d.headers, line_at(d.headers, pos)), "x-newsgroups")) return true;
    return false;
}

}  // namespace

void read_declared_charset(std::string_view draft, char (&out)[kDraftCharsetCap]) {
    declared_charset_of(draft.substr(0, header_block_end(draft)), out);
}

EmailDraft read_email_draft(std::string_view d, const char* own_name, char* quote, size_t cap, const char* charset) {
    EmailDraft draft;
    quote[0] = '\0';
    const size_t headers_end = header_block_end(d);
    draft.headers = d.substr(0, headers_end);

    name_the_recipient(draft, own_name, charset);
    declared_charset_of(draft.headers, draft.charset);

    const QuoteRun run = find_quote(d, headers_end);
    QuoteOut out{quote, cap};
    if (run.begin != std::string_view::npos) take_quote(d, run, out, draft.signature_lines);
    if (out.len > 0) {
        find_attribution(d, headers_end, run.begin, draft);
        draft.said = read_attribution(draft.attribution);
    }
    if (out.len == 0 || is_news_mail_reply(draft)) {
        draft.kind = out.len == 0 ? DraftKind::NothingToFrame : DraftKind::NewsMailReply;
        draft.lead = d.substr(headers_end);
        draft.attribution = {};
        draft.said = Attribution{};
        if (out.len > 0) draft.signature_lines = -1;  // nothing of the quote is left out: it stays in the draft
        quote[0] = '\0';
        return draft;
    }
    draft.kind = DraftKind::Reply;
    draft.quote_len = out.len;
    draft.quote_cut = out.cut;
    name_the_sender(draft, charset);
    draft.tail = d.substr(run.end);
    return draft;
}
