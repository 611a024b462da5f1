// SPDX-License-Identifier: MIT
// The MegaReader and default reader: date, names, initials and body from one message file.
#include "readers/mr.h"

#include <algorithm>
#include <cstring>

#include "core/strbuf.h"
#include "core/strings.h"
#include "platform/dosfile.h"
#include "readers/fields.h"
#include "readers/strip.h"

namespace {

constexpr size_t kHeaderChars = 344;
constexpr size_t kHeaderArea = 400;  // the header area: its first 344 characters, then zero bytes

// Copies a fixed-width field that follows marker in the header area, or returns false and
// leaves dst as it was.
template <size_t N>
bool header_field(char (&dst)[N], const char* header, const char* marker, size_t width) {
    // The header area's zero bytes end a field that runs past the header text.
    return take_field(dst, header, marker, width) != nullptr;
}

template <size_t N>
void drop_leading_blanks(char (&s)[N]) {
    size_t lead = 0;
    while (s[lead] == ' ') ++lead;
    if (lead) std::memmove(s, s + lead, std::strlen(s + lead) + 1);
}

// Where the body starts in text; the whole text when the variant's marker is missing.
const char* body_start(const char* text, const char* header, bool megaread) {
    if (megaread) {
        // Found in the header area; the body starts at the same place in the whole text.
        const char* read = after_marker(header, "   Read: ");
        if (!read) return text;
        // Two past the marker: the one-digit read count and the line feed ending its line.
        return advance(text, static_cast<size_t>(read - header) + 2);
    }
    const char* body = after_marker(text, "-------\n");
    return body ? body : text;
}

}  // namespace

Result<Reading> mr_reader(const char* message_file, const char* reply_file, bool megaread, const char* quote_string) {
    Result<Reading> r;
    Reading& reading = r.value;
    Message& message = reading.message;
    path_copy(reading.files.message, message_file);
    path_copy(reading.files.reply, reply_file);
    DosFilePtr f = dos_fopen(message_file, "r");
    if (!f) {
        r.failure = failure(Fail::ReportAndWait, "Error opening %s\r\n", message_file);
        return r;
    }
    char text[kTextChars + 1];
    const TextRead got = read_text_file(text, *f);
    if (dos_ferror(*f)) {
        r.failure = failure(Fail::ReportAndWait, "Error reading %s\r\n", message_file);
        return r;
    }
    if (got.cut) reading.cut = TextCut{true, 0, lines_left_out(text, got, *f)};
    f.reset();
    // A zero byte in the file ends the text there, as for any C string.
    const size_t len = end_of_text(text, got.len, kTextChars, got.cut, LastFeed::Drop);
    reading.cut.kept = len;

    char header[kHeaderArea] = {};
    std::memcpy(header, text, std::min(len, kHeaderChars));

    str_copy(message.quote_string, quote_string);
    mr_getdate(header, megaread, message);
    mr_getaddr(header, message);
    mr_getadde(header, message);
    // The search goes on from each cut, so a prefix that a cut brings together stays.
    finish_message(message, body_start(text, header, megaread), StripRule::Onward);
    return r;
}

void mr_getdate(const char* header, bool megaread, Message& message) {
    header_field(message.date, header, "Date: ", megaread ? 10 : 8);
}

void mr_getaddr(const char* header, Message& message) {
    if (header_field(message.sender, header, "From: ", 26)) str_trim(message.sender);
    drop_leading_blanks(message.sender);
    take_initials(message.sender_initials, message.sender);
}

void mr_getadde(const char* header, Message& message) {
    if (header_field(message.recipient, header, "To: ", 25)) str_trim(message.recipient);
    drop_leading_blanks(message.recipient);
    take_initials(message.recipient_initials, message.recipient);
}
