// SPDX-License-Identifier: MIT
// The mail re-flow: a paragraph's lines are gathered, each is told by its look what it is,
// the ones the sender's program wrapped are joined, and characters go into the body line one
// at a time; a line that would grow past the width breaks at its last blank.
#include "compose/reflow.h"

#include <cassert>
#include <cstring>

#include "core/utf8.h"

namespace {

bool is_blank(TextCell c) { return c.ch == U' '; }
bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

// The markers that start each further line of a run, at most half the widest line.
constexpr int kPrefixCells = kReflowMaxWidth / 2;

// What a line of a paragraph is, by its look.
enum class Kind { Prose, ListItem, ListCont, Indented, Header };

// The display columns of s, tabs as one.
int columns(std::string_view s) {
    int cols = 0;
    for (size_t at = 0; at < s.size();) {
        if (static_cast<unsigned char>(s[at]) < 0x80) {
            ++cols;
            ++at;
            continue;
        }
        const Utf8Char c = utf8_decode(s.substr(at));
        cols += display_width(c.cp);
        at += c.len;
    }
    return cols;
}

int columns(std::string_view s, Charset cs) { return cs == Charset::Cp437 ? static_cast<int>(s.size()) : columns(s); }

// The length of the quote prefix: the markers, the blanks among them and one after the last.
size_t quote_prefix(std::string_view s, int& markers) {
    markers = 0;
    size_t end = 0;
    for (size_t at = 0;;) {
        while (at < s.size() && s[at] == ' ') ++at;
        if (at >= s.size() || s[at] != '>') break;
        ++markers;
        end = ++at;
    }
    if (markers > 0 && end < s.size() && s[end] == ' ') ++end;
    return end;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The bytes of a list item's marker with the blanks after it ("- ", "12. ", "a) ", "• "), after
// up to three blanks; 0 when the line is no list item.
size_t list_marker(std::string_view s) {
    size_t at = 0;
    while (at < 3 && at < s.size() && s[at] == ' ') ++at;
    size_t end = at;
    if (end < s.size() && (s[end] == '-' || s[end] == '*' || s[end] == '+')) ++end;
    else if (s.substr(end, 3) == "\xE2\x80\xA2") end += 3;  // •
    else if (end + 1 < s.size() && is_letter(s[end]) && s[end + 1] == ')') end += 2;
    else {
        const size_t digits = end;
        while (end < s.size() && end - digits < 3 && is_digit(s[end])) ++end;
        if (end == digits || end >= s.size() || (s[end] != '.' && s[end] != ')')) return 0;
        ++end;
    }
    if (end >= s.size() || !is_blank_char(s[end])) return 0;
    while (end < s.size() && is_blank_char(s[end])) ++end;
    return end < s.size() ? end : 0;  // a marker and nothing after it is no item
}

// "Date: ...", "From: ...", "Subject: ...": a word of letters, digits and '-', a colon, a blank.
bool is_header_like(std::string_view s) {
    if (s.empty() || !is_letter(s[0])) return false;
    size_t at = 1;
    while (at < s.size() && at <= 30 && (is_letter(s[at]) || is_digit(s[at]) || s[at] == '-')) ++at;
    return at < s.size() && s[at] == ':' && (at + 1 == s.size() || is_blank_char(s[at + 1]));
}

// The fields a forwarded or quoted header block shows; another "Word: value" line is a
// header only beside one more ("PS: ..." or "Note: ..." alone is prose).
bool is_known_header(std::string_view s) {
    static const char* const kFields[] = {"date", "from", "to", "cc", "bcc", "subject", "sent", "reply-to",
                                          "newsgroups", "organization", "message-id"};
    const size_t colon = s.find(':');
    for (const char* field : kFields) {
        const std::string_view f(field);
        if (colon != f.size()) continue;
        bool same = true;
        for (size_t i = 0; i < colon && same; ++i) same = (s[i] | 0x20) == f[i];
        if (same) return true;
    }
    return false;
}

size_t leading_blanks(std::string_view s) {
    size_t at = 0;
    while (at < s.size() && is_blank_char(s[at])) ++at;
    return at;
}

}  // namespace

// One line of the paragraph, without its trailing blanks.
struct MailReflow::Source {
    size_t begin, len;  // in text_
    size_t prefix;      // bytes of the quote prefix
    size_t lead;        // bytes of prefix and marker or indent: where the words begin
    int markers;        // its quote depth
    Kind kind;
    int cols;           // columns of the whole line
    int first_word;     // columns of its first word
    int hang;           // a list item's column of text (ListItem), else 0
    bool has_blank;     // a blank between its words
    bool soft;          // it ended in a blank
    bool hard = false;  // nothing is joined to it
};

class MailReflow::Flow {
public:
    Flow(int width, Sink<TextLine>& sink) : width_(width), sink_(sink) {}

    // Starts a run of output: lead begins its first line, cont each further one (when it
    // takes at most half the width).
    void start(std::string_view lead, std::string_view cont, Charset cs);
    // Characters of the run.
    void text(std::string_view s, Charset cs);
    // The blank between two joined lines, unless the run ends in one.
    void join() {
        if (line_.n > lead_n_ && !is_blank(line_.cells[line_.n - 1])) add(kBlankTextCell);
    }
    // Ends the run: its last line goes out.
    void end() {
        if (line_.n > 0) emit();
        continued_ = false;
        prefix_n_ = 0;
    }
    // An empty body line.
    void empty() { emit(); }

private:
    void add(TextCell c);
    void add_visible(TextCell c);
    void wrap();
    void start_line();
    void emit();
    void push(TextCell c) {
        assert(line_.n < kLineCells);
        line_.cells[line_.n++] = c;
        line_.cols += c.width;
    }

    int width_;
    Sink<TextLine>& sink_;
    TextLine line_;
    bool continued_ = false;  // line_ is the rest of a broken line: no blank starts it
    bool long_word_ = false;  // line_ ends in a word wider than the width: it goes out whole
    int last_blank_ = -1;     // the cell of the last blank a line may break at, or -1
    int lead_n_ = 0;          // cells of the line's lead, where no break is
    int prefix_n_ = 0;        // cells that start each further line of the run
    TextCell prefix_[kPrefixCells];
};

void MailReflow::Flow::start(std::string_view lead, std::string_view cont, Charset cs) {
    end();
    for (size_t at = 0; at < lead.size() && line_.cols < width_;) push(read_cell(lead, at, cs));
    lead_n_ = line_.n;
    TextCell cells[kPrefixCells];
    int n = 0, cols = 0;
    for (size_t at = 0; at < cont.size() && n < kPrefixCells;) {
        cells[n] = read_cell(cont, at, cs);
        cols += cells[n++].width;
    }
    if (cols * 2 <= width_) {
        prefix_n_ = n;
        std::memcpy(prefix_, cells, sizeof(TextCell) * static_cast<size_t>(n));
    }
}

namespace {

bool is_ascii_word_char(unsigned char b) { return b > 0x20 && b < 0x7F; }

}  // namespace

void MailReflow::Flow::text(std::string_view s, Charset cs) {
    for (size_t at = 0; at < s.size();) {
        // A run of printable ASCII before another ASCII byte (or the end) is one column a
        // character in every charset: no mark, selector or joiner follows it. When it fits the
        // line it goes in whole.
        size_t end = at;
        while (end < s.size() && is_ascii_word_char(static_cast<unsigned char>(s[end]))) ++end;
        // Before a byte above 127 the run's last character waits: a mark may join it.
        if (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x80 && end > at) --end;
        if (end > at) {
            const int n = static_cast<int>(end - at);
            if (!long_word_ && line_.cols + n <= width_) {
                for (size_t k = at; k < end; ++k) line_.cells[line_.n++] = TextCell{static_cast<unsigned char>(s[k]), 1};
                line_.cols += n;
            } else {
                for (size_t k = at; k < end; ++k) add(TextCell{static_cast<unsigned char>(s[k]), 1});
            }
            at = end;
            continue;
        }
        if (s[at] == ' ') {
            add(kBlankTextCell);
            ++at;
            continue;
        }
        add(read_cell(s, at, cs));
    }
}

// Hands the line on without its trailing blanks.
void MailReflow::Flow::emit() {
    while (line_.n > 0 && is_blank(line_.cells[line_.n - 1])) line_.cols -= line_.cells[--line_.n].width;
    sink_.put(line_);
    line_.n = 0;
    line_.cols = 0;
    last_blank_ = -1;
    long_word_ = false;
}

// A further line of a broken one: the run's markers first.
void MailReflow::Flow::start_line() {
    continued_ = true;
    for (int i = 0; i < prefix_n_; ++i) push(prefix_[i]);
    lead_n_ = prefix_n_;
}

// The line is full: out goes all before its last blank, and the word after the blank starts
// the next line; a word that is wider than that line too stays whole on it.
void MailReflow::Flow::wrap() {
    TextCell rest[kLineCells];
    const int rest_n = line_.n - last_blank_ - 1;
    std::memcpy(rest, line_.cells + last_blank_ + 1, sizeof(TextCell) * static_cast<size_t>(rest_n));
    for (int i = last_blank_; i < line_.n; ++i) line_.cols -= line_.cells[i].width;
    line_.n = last_blank_;
    emit();
    start_line();
    int first = 0;
    while (first < rest_n && is_blank(rest[first])) ++first;  // the rest of a run of blanks
    for (int i = first; i < rest_n; ++i) push(rest[i]);
    long_word_ = line_.cols > width_;
}

void MailReflow::Flow::add_visible(TextCell c) {
    if (long_word_ && c.width > 1) {  // a wide character ends the word: wide text breaks anywhere
        emit();
        start_line();
    }
    if (long_word_) {
        if (line_.n >= kLineCells - kReflowMaxWidth - 2) {  // past what a line holds: cut
            emit();
            start_line();
        }
        push(c);
        return;
    }
    if (line_.cols + c.width > width_) {
        // A lead too wide to start the further lines ends in a blank: the word may go below it.
        if (last_blank_ < 0 && lead_n_ > prefix_n_ && line_.n > lead_n_ && is_blank(line_.cells[lead_n_ - 1]))
            last_blank_ = lead_n_ - 1;
        if (last_blank_ >= 0) wrap();
        if (line_.cols + c.width > width_ && (c.width > 1 || line_.n == lead_n_ || line_.cells[line_.n - 1].width > 1)) {
            // Wide characters break between any two of them, as East Asian text does.
            emit();
            start_line();
        } else if (line_.cols + c.width > width_) {
            // The word has the line to itself and is wider: it stays whole.
            long_word_ = true;
            if (line_.n >= kLineCells - kReflowMaxWidth - 2) {
                emit();
                start_line();
            }
        }
    }
    push(c);
}

void MailReflow::Flow::add(TextCell c) {
    if (is_blank(c)) {
        if (long_word_) {  // the wide word ends: it goes out on its own line
            emit();
            start_line();
            return;
        }
        if (continued_ && line_.n == prefix_n_) return;  // no blank at the start of a line's rest
        if (line_.cols + 1 > width_) {  // the line is full: it breaks at this blank
            emit();
            start_line();
            return;
        }
        // A blank after something of the line's own, not within its lead, is a break point.
        if (line_.n > lead_n_ && !is_blank(line_.cells[line_.n - 1])) last_blank_ = line_.n;
        push(c);
        return;
    }
    if (c.width == 0) {
        // Joins the character before it; room stays for a full line of visible characters.
        if (line_.n < kLineCells - kReflowMaxWidth) push(c);
        return;
    }
    add_visible(c);
}

// ---------------------------------------------------------------------------------------

MailReflow::MailReflow(int width, Charset cs, Sink<TextLine>& sink)
    : cs_(cs), flow_(new Flow(width, sink)) {
    assert(width >= 4 && width <= kReflowMaxWidth);
}

MailReflow::~MailReflow() = default;

void MailReflow::hard_break() {
    if (!lines_.empty()) lines_.back().hard = true;
}

// A blank line ends the paragraph; a quoted one keeps its markers, an empty one waits (none
// is written at the end of the text).
void MailReflow::blank_line(std::string_view text, int markers) {
    flush();
    if (markers == 0) {
        ++held_empty_;
        return;
    }
    for (; held_empty_ > 0; --held_empty_) flow_->empty();
    flow_->start(text, "", cs_);
    flow_->end();
}

// What a line of the paragraph is, by its look and the line before it (prev, or nullptr).
void MailReflow::classify(Source& s, std::string_view text, const Source* prev) const {
    const std::string_view content = text.substr(s.prefix);
    const size_t marker = list_marker(content);
    const size_t indent = leading_blanks(content);
    const bool in_item = prev && (prev->kind == Kind::ListItem || prev->kind == Kind::ListCont);
    if (marker > 0) {
        s.kind = Kind::ListItem;
        s.lead = s.prefix + marker;
        s.hang = columns(content.substr(0, marker), cs_);
    } else if (indent > 0 && in_item && columns(content.substr(0, indent), cs_) <= prev->hang) {
        // Up to the item's text: some programs quote "  it" as ">  it", and one blank goes
        // with the marker.
        s.kind = Kind::ListCont;
        s.hang = prev->hang;
        s.lead = s.prefix + indent;
    } else if (indent > 0) {
        s.kind = Kind::Indented;
        s.lead = s.prefix + indent;
    } else if (is_header_like(content)) {
        s.kind = Kind::Header;
    }
    const std::string_view words = text.substr(s.lead);
    const size_t blank = words.find_first_of(" \t");
    s.has_blank = blank != std::string_view::npos;
    s.first_word = columns(words.substr(0, blank), cs_);
    s.cols = columns(text, cs_);
}

void MailReflow::line(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    size_t len = text.size();
    while (len > 0 && is_blank_char(text[len - 1])) --len;
    const bool soft = len < text.size();
    text = text.substr(0, len);
    int markers = 0;
    const size_t prefix = quote_prefix(text, markers);
    if (prefix == text.size()) {
        blank_line(text, markers);
        return;
    }
    for (; held_empty_ > 0 && lines_.empty(); --held_empty_) flow_->empty();
    // A paragraph is one depth, and no longer than memory allows.
    if (!lines_.empty() && (lines_.back().markers != markers || text_.size() + text.size() > kParagraphCap ||
                            lines_.size() >= kParagraphLines))
        flush();
    Source s{text_.size(), text.size(), prefix, prefix, markers, Kind::Prose, 0, 0, 0, false, soft};
    classify(s, text, lines_.empty() ? nullptr : &lines_.back());
    text_.append(text);
    lines_.push_back(s);
}

// Starts the output run of one line, or joins it to the run before.
void MailReflow::take(const Source& s, bool joined) {
    const std::string_view line = std::string_view(text_).substr(s.begin, s.len);
    const std::string_view prefix = line.substr(0, s.prefix);
    if (joined) {
        flow_->join();
        flow_->text(line.substr(s.lead), cs_);
        return;
    }
    std::string cont(prefix);
    if (s.kind == Kind::ListItem || s.kind == Kind::ListCont) cont.append(static_cast<size_t>(s.hang), ' ');
    else if (s.kind == Kind::Indented) cont = std::string(line.substr(0, s.lead));
    if (s.kind == Kind::ListCont) flow_->start(cont, cont, cs_);
    else flow_->start(line.substr(0, s.lead), cont, cs_);
    flow_->text(line.substr(s.lead), cs_);
}

// Writes the paragraph gathered: each line joined to the one before when the sender's
// program wrapped it there.
void MailReflow::flush() {
    if (lines_.empty()) return;
    // A lone "Word: value" line of no known field is prose.
    for (size_t i = 0; i < lines_.size(); ++i) {
        Source& s = lines_[i];
        const bool beside = (i > 0 && lines_[i - 1].kind == Kind::Header) ||
                            (i + 1 < lines_.size() && lines_[i + 1].kind == Kind::Header);
        if (s.kind == Kind::Header && !beside && !is_known_header(std::string_view(text_).substr(s.begin + s.prefix)))
            s.kind = Kind::Prose;
    }
    int wrap_width = 0;
    for (const Source& s : lines_)
        if (s.has_blank && s.kind != Kind::Indented && s.kind != Kind::Header && s.cols > wrap_width) wrap_width = s.cols;
    const Source* prev = nullptr;
    for (const Source& s : lines_) {
        bool joined = false;
        if (prev && !prev->hard && (s.kind == Kind::Prose || s.kind == Kind::ListCont) &&
            (prev->kind == Kind::Prose || prev->kind == Kind::ListItem || prev->kind == Kind::ListCont)) {
            joined = prev->soft ||
                     (wrap_width >= kMinWrapWidth && prev->cols + 1 + s.first_word > wrap_width);
        }
        take(s, joined);
        prev = &s;
    }
    flow_->end();
    lines_.clear();
    text_.clear();
}

void MailReflow::finish() { flush(); }

void reflow_text(std::string_view text, int width, Charset cs, Sink<TextLine>& sink) {
    MailReflow flow(width, cs, sink);
    for (size_t pos = 0; pos < text.size();) {
        size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) lf = text.size();
        flow.line(text.substr(pos, lf - pos));
        pos = lf + 1;
    }
    flow.finish();
}
