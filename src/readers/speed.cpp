// SPDX-License-Identifier: MIT
// The SpeedRead reader: the message from \SR$REPLY\$REPLY.SR, the quote string from SET1.SR,
// and a new numbered reply file beside $REPLY.SR.
#include "readers/speed.h"

#include <cstdio>
#include <cstring>

#include "core/fail.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "readers/fields.h"

namespace {

constexpr size_t kTextChars = 6000;     // buffer holds this many and a terminator
static_assert(sizeof kt.buffer == kTextChars + 1, "the text buffer's size");
constexpr size_t kSettingsChars = 300;  // the settings text held
constexpr size_t kQuoteChars = 4;
constexpr size_t kNameField = 26;
constexpr size_t kDateChars = 8;
constexpr int kLastReply = 999;         // three digits

// Reads $REPLY.SR (named by work_temp) into buffer, cut at its last line feed.
void read_reply_work() {
    DosFilePtr f = dos_fopen(kt.work_temp, "r");
    // This reader's reports end their lines with "\n" alone, and a missing file waits for no key.
    if (!f) fail_run(Fail::Report, "Error opening %s\n", kt.work_temp);
    // A longer file is cut at kTextChars; the cut at the last line feed drops its partial line.
    dos_fread_text(kt.buffer, *f);
    if (dos_ferror(*f)) fail_run(Fail::ReportAndWait, "Error reading %s\n", "$REPLY.SR");
    cut_at_last_feed(kt.buffer, LastFeed::Drop);
}

// The quote string stands 4 characters after the first backslash of the settings file and
// runs to the end of its line. Without a backslash the quote string of KTAMRO.CFG stays.
void read_quote_string(const char* srpath) {
    DosFilePtr f = dos_fopen(srpath, "r");
    if (!f) fail_run(Fail::Report, "Error opening %s\n", "\\SET1.SR");
    char srbuff[kSettingsChars + 1];
    dos_fread_text(srbuff, *f);
    f.reset();
    cut_at_last_feed(srbuff, LastFeed::Drop);

    const char* bs = std::strchr(srbuff, '\\');
    if (!bs) return;
    const char* q = advance(bs, 4);
    size_t len = 0;
    while (len < kQuoteChars && q[len] != '\0' && q[len] != '\n') ++len;
    str_copy_n(kt.qstring, q, len);
}

// Date, sender and recipient from the header of buffer.
void parse_header() {
    const char* from = kt.buffer;
    kt.msg_date[0] = '\0';
    // The sender is looked for from behind the date's characters.
    const char* date = take_field(kt.msg_date, kt.buffer, "Date: ", kDateChars);
    if (date) from = date + std::strlen(kt.msg_date);
    const char* sender = take_name(kt.addressor, kt.finitials, from, "From: ", kNameField);
    // The recipient is looked for from just behind the sender's first characters; without a
    // sender, from where the sender was looked for.
    const char* to = sender ? advance(sender, 1 + std::strlen(kt.finitials)) : from;
    take_name(kt.addressee, kt.tinitials, to, "To: ", kNameField);
}

}  // namespace

void speed(const char* cp) {
    str_copy(kt.work_directory, "\\SR$REPLY\\");

    // SET1.SR lies in the directory that holds the current one.
    char srpath[80] = {};
    const char* last = std::strrchr(cp, '\\');
    str_copy_n(srpath, cp, last ? static_cast<size_t>(last - cp) + 1 : 0);
    path_cat(srpath, "SET1.SR");

    char drive[3] = {};
    str_copy_n(drive, cp, 2);
    path_copy(kt.work_temp, drive);
    path_cat(kt.work_temp, "\\SR$REPLY\\$REPLY.SR");

    read_reply_work();
    read_quote_string(srpath);
    parse_header();

    // Without the line of hyphens the whole text is quoted, header included.
    const char* body = after_marker(kt.buffer, "-------\n");
    // The search goes on from each cut, so a prefix that a cut brings together stays.
    finish_message(body ? body : kt.buffer, StripRule::Onward);

    replyfilename(kt.work_directory);
    path_copy(kt.work_path, kt.work_directory);
}

void replyfilename(char (&file)[80]) {
    char pattern[80] = {};
    path_copy(pattern, file);
    path_cat(pattern, "???.rep");
    int largest = 0;
    DosFind find;
    for (bool more = dos_findfirst(pattern, find); more; more = dos_findnext(find)) {
        int n = leading_number(find.name.c_str(), kAllDigits, kLastReply);
        if (n > largest) largest = n;
    }
    if (largest >= kLastReply) fail_run(Fail::Report, "No reply number left in %s\n", file);
    char name[16];
    std::snprintf(name, sizeof name, "%03d.rep", largest + 1);
    path_cat(file, name);
}
