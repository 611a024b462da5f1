// SPDX-License-Identifier: MIT
// The Blue Wave reader: its prepared reply file, whose first line is the reader's header
// sentence; the reply is written back over the same file.
#include "readers/bw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/strbuf.h"
#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "readers/fields.h"
#include "readers/strip.h"

namespace {

constexpr size_t kDateChars = 8;
constexpr int kSenderOffset = 12;    // the sender starts this far behind get_date's result
constexpr char kWroteTo[] = " Wrote To ";
constexpr char kWroteToLower[] = " wrote to ";
constexpr int kRecipientOffset = sizeof kWroteTo - 1;  // the recipient follows the marker
static_assert(sizeof kWroteTo == sizeof kWroteToLower, "either marker gives the same offset");
constexpr size_t kExtDigits = 3;
constexpr int kLargestReply = 999;   // three digits of an extension

// The part of a path after its last backslash (all of it without one).
const char* file_name(const char* path) {
    const char* last = std::strrchr(path, '\\');
    return last ? last + 1 : path;
}

// path becomes the prepared reply with the highest number, 1.NNN in WORK\REPLY under parent;
// 1.001 when there is none (the open then fails).
void search_reply(char (&path)[80], const char* parent) {
    path_copy(path, parent);
    path_cat(path, "\\WORK\\REPLY\\1.???");
    int largest = 0;
    DosFind find;
    for (bool more = dos_findfirst(path, find); more; more = dos_findnext(find)) {
        const char* dot = std::strrchr(find.name.c_str(), '.');
        largest = std::max(largest, dot ? leading_number(dot + 1, kExtDigits, kLargestReply) : 0);
    }
    char digits[4];
    // Extensions have at most three characters, so the number never passes 999.
    std::snprintf(digits, sizeof digits, "%03d", std::min(std::max(largest, 1), kLargestReply));
    std::memcpy(path + std::strlen(path) - 3, digits, 3);
}

// Reads path into text and its first line into the message's reader line; a file longer
// than the buffer is cut at its last line feed, and cut tells how much was taken.
Failure read_reply(const char* path, char (&text)[kTextChars + 1], Message& message, TextCut& cut) {
    DosFilePtr f = dos_fopen(path, "rt");
    if (!f) return failure(Fail::ReportAndWait, "Error opening %s\r\n", file_name(path));
    const TextRead got = read_text_file(text, *f);
    if (dos_ferror(*f)) return failure(Fail::ReportAndWait, "Error reading %s\r\n", file_name(path));
    if (got.cut) cut = TextCut{true, 0, lines_left_out(text, got, *f)};
    f.reset();
    cut.kept = end_of_text(text, got.len, kTextChars, got.cut, LastFeed::Drop);
    str_copy_n(message.reader_line, text, std::strcspn(text, "\n"));
    message.has_reader_line = true;
    return {};
}

}  // namespace

int get_date(const char* line, Message& message) {
    const char* on = after_marker(line, "On");
    if (!on) on = after_marker(line, "on");
    message.date[0] = '\0';
    // One blank stands between "On" and the date.
    if (on) str_copy_n(message.date, advance(on, 1), kDateChars);
    // The sender's place is fixed whatever the date's: no "On" leaves only the date empty.
    return static_cast<int>(kDateChars);
}

int get_addr(const char* line, int pos, Message& message) {
    const int len = static_cast<int>(std::strlen(line));
    const int start = std::max(pos + kSenderOffset, 0);
    const char* hit = start <= len ? std::strstr(line + start, kWroteTo) : nullptr;
    if (!hit) hit = std::strstr(line, kWroteToLower);
    message.sender[0] = '\0';
    int end = std::max(start, len);  // no marker: the recipient would begin past the line's end
    if (hit) {
        const int mark = static_cast<int>(hit - line);
        if (mark > start) str_copy_n(message.sender, line + start, static_cast<size_t>(mark - start));
        end = std::max(start, mark);
    }
    // No trimming: two blanks before the marker leave one at the end of the name.
    take_initials(message.sender_initials, message.sender);
    return end;
}

void get_adde(const char* line, int pos, Message& message) {
    const int start = pos + kRecipientOffset;
    message.recipient[0] = '\0';
    if (start >= 0 && start < static_cast<int>(std::strlen(line))) {
        // At most two words: up to the second blank from the start, else (one blank, or a
        // one-word recipient) to the line's end.
        const char* rec = line + start;
        const char* first = std::strchr(rec, ' ');
        const char* second = first ? std::strchr(first + 1, ' ') : nullptr;
        str_copy_n(message.recipient, rec, second ? static_cast<size_t>(second - rec) : std::strlen(rec));
    }
    take_initials(message.recipient_initials, message.recipient);
}

Result<Reading> bluewave(const char* named, const char* parent) {
    Result<Reading> r;
    Message& message = r.value.message;
    MessageFiles& files = r.value.files;
    // The file the reader named, else the newest prepared reply. A named file that is missing
    // is reported, not replaced by another reply that would then be overwritten.
    if (named[0] != '\0') path_copy(files.message, named);
    else search_reply(files.message, parent);
    char text[kTextChars + 1];
    r.failure = read_reply(files.message, text, message, r.value.cut);
    if (!r.ok()) return r;
    const char* line = message.reader_line;
    get_adde(line, get_addr(line, get_date(line, message), message), message);

    // This reader quotes with ">" whatever KTAMRO.CFG says.
    str_copy(message.quote_string, ">");
    // The text below the header line. The search goes on from each cut, so a prefix that a
    // cut brings together stays.
    const char* feed = std::strchr(text, '\n');
    finish_message(message, feed ? feed + 1 : "", StripRule::Onward);
    path_copy(files.reply, files.message);
    return r;
}
