// SPDX-License-Identifier: MIT
// The MultiMail reader: the QuoteHead's names and date, and the text MultiMail quoted, with
// its prefixes undone; the reply goes back over the same file.
#include "readers/mm.h"

#include <string_view>

#include "core/strbuf.h"
#include "core/strings.h"
#include "platform/dosfile.h"
#include "readers/fields.h"
#include "readers/strip.h"

namespace {

constexpr std::string_view kDefaultStart = "-=> ";
constexpr std::string_view kDefaultMiddle = " wrote to ";
constexpr std::string_view kDefaultEnd = " <=-";
constexpr std::string_view kFromLine = "-=> From:";
constexpr std::string_view kToLine = "-=> To:";
constexpr std::string_view kDateLine = "-=> Date:";

// What a QuoteHead gives.
struct Head {
    MmQuoteHead kind = MmQuoteHead::None;
    std::string_view sender, recipient, date;
    const char* body = "";  // the text after the QuoteHead and its blank line
};

// The line of text that starts at p, without its line feed; next is where the following one
// starts (the terminator when there is none).
std::string_view line_at(const char* p, const char** next) {
    const std::size_t len = std::strcspn(p, "\n");
    *next = p[len] == '\n' ? p + len + 1 : p + len;
    return std::string_view(p, len);
}

bool starts_with(std::string_view s, std::string_view part) { return s.substr(0, part.size()) == part; }

// The value of a "-=> Key: value" line, or false when the line is no such line.
bool keyed_value(std::string_view line, std::string_view key, std::string_view& value) {
    if (!starts_with(line, key)) return false;
    value = line.substr(key.size());
    if (starts_with(value, " ")) value.remove_prefix(1);
    return true;
}

// "-=> Dale Brook wrote to Nora Whitfield <=-".
bool default_head(std::string_view line, Head& head) {
    if (!starts_with(line, kDefaultStart) || line.size() < kDefaultStart.size() + kDefaultEnd.size() ||
        line.substr(line.size() - kDefaultEnd.size()) != kDefaultEnd)
        return false;
    const std::string_view inner = line.substr(kDefaultStart.size(), line.size() - kDefaultStart.size() - kDefaultEnd.size());
    const std::size_t wrote = inner.find(kDefaultMiddle);
    if (wrote == std::string_view::npos) return false;
    head.sender = inner.substr(0, wrote);
    head.recipient = inner.substr(wrote + kDefaultMiddle.size());
    head.kind = MmQuoteHead::Default;
    return true;
}

// "-=> From: Dale Brook", "-=> To: Nora Whitfield", "-=> Date: 04-23-96 10:15", one a line.
bool dated_head(const char* text, Head& head, const char** after) {
    const char* p = text;
    if (!keyed_value(line_at(p, &p), kFromLine, head.sender) || !keyed_value(line_at(p, &p), kToLine, head.recipient) ||
        !keyed_value(line_at(p, &p), kDateLine, head.date))
        return false;
    head.kind = MmQuoteHead::Dated;
    *after = p;
    return true;
}

Head parse_head(const char* text) {
    Head head;
    const char* after = text;
    std::string_view first = line_at(text, &after);
    if (!default_head(first, head) && !dated_head(text, head, &after)) {
        Head none;
        none.body = text;  // nothing to take the names from: all of it is text
        return none;
    }
    // The blank line MultiMail puts under its QuoteHead.
    const char* next;
    if (*after != '\0' && line_at(after, &next).empty()) after = next;
    head.body = after;
    return head;
}

template <std::size_t N>
void take_view(char (&dst)[N], std::string_view value) {
    dst[0] = '\0';
    if (!value.empty()) str_copy_n(dst, value.data(), value.size());
    str_trim(dst);
}

// Copies one quoted line to out with MultiMail's prefix undone: its own " DB> " goes, and a
// line it found quoted already loses the one blank put in front of it.
std::string_view unquoted(std::string_view line, std::string_view prefix) {
    if (starts_with(line, prefix) && (line.size() == prefix.size() || line[prefix.size()] == ' '))
        line.remove_prefix(line.size() == prefix.size() ? prefix.size() : prefix.size() + 1);
    else if (starts_with(line, " "))
        line.remove_prefix(1);
    return line;
}

std::string_view trim_front(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// An echo's machine line in the text MultiMail quoted: the origin line, a kludge line (^A, or
// "@MSGID:", "@PID:" and the like) or a SEEN-BY line.
bool is_machine_line(std::string_view line) {
    if (!line.empty() && line[0] == '\x01') return true;
    line = trim_front(line);
    if (starts_with(line, "* Origin:") || starts_with(line, "SEEN-BY:")) return true;
    if (line.size() < 3 || line[0] != '@') return false;
    size_t at = 1;
    while (at < line.size() && ((line[at] >= 'A' && line[at] <= 'Z') || line[at] == '-')) ++at;
    return at > 1 && at < line.size() && line[at] == ':';
}

// The tear line: "---" alone or "--- " and the program's name.
bool is_tear_line(std::string_view line) {
    line = trim_front(line);
    return line == "---" || starts_with(line, "--- ");
}

// Whether only machine lines and blank ones follow p: a tear line there ends the sender's text.
bool only_machine_lines(const char* p, std::string_view prefix) {
    while (*p != '\0') {
        const char* next;
        const std::string_view line = unquoted(line_at(p, &next), prefix);
        if (!trim_front(line).empty() && !is_machine_line(line)) return false;
        p = next;
    }
    return true;
}

// The message's text becomes body with every line unquoted; it is never longer than body.
// The echo's machine lines are left out: the tear line before them, the origin, the kludges.
void unquote_body(const char* body, Message& message) {
    char prefix[sizeof message.sender_initials + 2] = " ";
    str_cat(prefix, message.sender_initials);
    str_cat(prefix, ">");
    char* out = message.text;
    for (const char* p = body; *p != '\0';) {
        const char* next;
        const std::string_view line = line_at(p, &next);
        const std::string_view text = unquoted(line, prefix);
        if (is_machine_line(text) || (is_tear_line(text) && only_machine_lines(next, prefix))) {
            p = next;
            continue;
        }
        std::memcpy(out, text.data(), text.size());
        out += text.size();
        if (next > p + line.size()) *out++ = '\n';
        p = next;
    }
    *out = '\0';
}

}  // namespace

MmQuoteHead mm_quote_head(const char* text) { return parse_head(text).kind; }

MmQuoteHead mm_file_quote_head(const char* path) {
    DosFilePtr f = dos_fopen(path, "rt");
    if (!f) return MmQuoteHead::None;
    // The text the reader reads, so that both see the same QuoteHead.
    char text[kTextChars + 1];
    dos_fread_text(text, *f);
    return dos_ferror(*f) ? MmQuoteHead::None : mm_quote_head(text);
}

Result<Reading> multimail(const char* path) {
    Result<Reading> r;
    Message& message = r.value.message;
    path_copy(r.value.files.message, path);
    path_copy(r.value.files.reply, path);
    DosFilePtr f = dos_fopen(path, "rt");
    if (!f) {
        r.failure = failure(Fail::ReportAndWait, "Error opening %s\r\n", path);
        return r;
    }
    // A longer file is cut at its first 6000 characters and their last line feed.
    char text[kTextChars + 1];
    const TextRead got = read_text_file(text, *f);
    if (dos_ferror(*f)) {
        r.failure = failure(Fail::ReportAndWait, "Error reading %s\r\n", path);
        return r;
    }
    if (got.cut) r.value.cut = TextCut{true, 0, lines_left_out(text, got, *f)};
    f.reset();

    // The QuoteHead is read before the cut, as the check before the screens reads it: one
    // without a final line feed still counts.
    const Head head = parse_head(text);
    take_view(message.date, head.date);
    take_view(message.sender, head.sender);
    take_view(message.recipient, head.recipient);
    r.value.cut.kept = end_of_text(text, got.len, kTextChars, got.cut, LastFeed::Drop);
    const char* body = head.body <= text + std::strlen(text) ? head.body : "";
    mm_initials(message.sender_initials, message.sender);
    char two[3];
    mm_initials(two, message.recipient);
    str_copy(message.recipient_initials, two);
    // MultiMail quotes with the initials and "> ", whatever KTAMRO.CFG says.
    str_copy(message.quote_string, ">");
    unquote_body(body, message);
    message.lines = count_lines(message.text);
    return r;
}
