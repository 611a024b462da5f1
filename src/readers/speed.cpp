// SPDX-License-Identifier: MIT
// The SpeedRead reader: the message from \SR$REPLY\$REPLY.SR, the quote string from SET1.SR,
// and a new numbered reply file beside $REPLY.SR.
#include "readers/speed.h"

#include <cstdio>
#include <cstring>

#include "core/strbuf.h"
#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "readers/fields.h"

namespace {

constexpr size_t kSettingsChars = 300;  // the settings text held
constexpr size_t kQuoteChars = 4;
constexpr size_t kNameField = 26;
constexpr size_t kDateChars = 8;
constexpr int kLastReply = 999;         // three digits

// Reads $REPLY.SR (path) into text; a file longer than the buffer is cut at its last line
// feed, and cut tells how much was taken.
Failure read_reply_work(const char* path, char (&text)[kTextChars + 1], TextCut& cut) {
    DosFilePtr f = dos_fopen(path, "r");
    // This reader's reports end their lines with "\n" alone, and a missing file waits for no key.
    if (!f) return failure(Fail::Report, "Error opening %s\n", path);
    const TextRead got = read_text_file(text, *f);
    if (dos_ferror(*f)) return failure(Fail::ReportAndWait, "Error reading %s\n", "$REPLY.SR");
    if (got.cut) cut = TextCut{true, 0, lines_left_out(text, got, *f)};
    cut.kept = end_of_text(text, got.len, kTextChars, got.cut, LastFeed::Drop);
    return {};
}

// The quote string stands 4 characters after the first backslash of the settings file and
// runs to the end of its line. Without a backslash the message's quote string stays.
Failure read_quote_string(const char* srpath, Message& message) {
    DosFilePtr f = dos_fopen(srpath, "r");
    if (!f) return failure(Fail::Report, "Error opening %s\n", "\\SET1.SR");
    char srbuff[kSettingsChars + 1];
    const TextRead got = read_text_file(srbuff, *f);
    f.reset();
    end_of_text(srbuff, got.len, kSettingsChars, got.cut, LastFeed::Drop);

    const char* bs = std::strchr(srbuff, '\\');
    if (!bs) return {};
    const char* q = advance(bs, 4);
    size_t len = 0;
    while (len < kQuoteChars && q[len] != '\0' && q[len] != '\n') ++len;
    str_copy_n(message.quote_string, q, len);
    return {};
}

// Date, sender and recipient from the header of text.
void parse_header(const char* text, Message& message) {
    const char* from = text;
    message.date[0] = '\0';
    // The sender is looked for from behind the date's characters.
    const char* date = take_field(message.date, text, "Date: ", kDateChars);
    if (date) from = date + std::strlen(message.date);
    const char* sender = take_name(message.sender, message.sender_initials, from, "From: ", kNameField);
    // The recipient is looked for from just behind the sender's first characters; without a
    // sender, from where the sender was looked for.
    const char* to = sender ? advance(sender, 1 + std::strlen(message.sender_initials)) : from;
    take_name(message.recipient, message.recipient_initials, to, "To: ", kNameField);
}

}  // namespace

Result<Reading> speed(const char* cp, const char* quote_string) {
    Result<Reading> r;
    Message& message = r.value.message;
    MessageFiles& files = r.value.files;
    str_copy(message.quote_string, quote_string);

    // SET1.SR lies in the directory that holds the current one.
    char srpath[80] = {};
    const char* last = std::strrchr(cp, '\\');
    str_copy_n(srpath, cp, last ? static_cast<size_t>(last - cp) + 1 : 0);
    path_cat(srpath, "SET1.SR");

    char drive[3] = {};
    str_copy_n(drive, cp, 2);
    path_copy(files.message, drive);
    path_cat(files.message, "\\SR$REPLY\\$REPLY.SR");

    char text[kTextChars + 1];
    r.failure = read_reply_work(files.message, text, r.value.cut);
    if (r.ok()) r.failure = read_quote_string(srpath, message);
    if (!r.ok()) return r;
    parse_header(text, message);

    // Without the line of hyphens the whole text is quoted, header included.
    const char* body = after_marker(text, "-------\n");
    // The search goes on from each cut, so a prefix that a cut brings together stays.
    finish_message(message, body ? body : text, StripRule::Onward);

    str_copy(files.reply, "\\SR$REPLY\\");
    r.failure = replyfilename(files.reply);
    return r;
}

Failure replyfilename(char (&file)[80]) {
    char pattern[80] = {};
    path_copy(pattern, file);
    path_cat(pattern, "???.rep");
    int largest = 0;
    DosFind find;
    for (bool more = dos_findfirst(pattern, find); more; more = dos_findnext(find)) {
        int n = leading_number(find.name.c_str(), kAllDigits, kLastReply);
        if (n > largest) largest = n;
    }
    if (largest >= kLastReply) return failure(Fail::Report, "No reply number left in %s\n", file);
    char name[16];
    std::snprintf(name, sizeof name, "%03d.rep", largest + 1);
    path_cat(file, name);
    return {};
}
