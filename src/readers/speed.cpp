// The SpeedRead reader: the message from \SR$REPLY\$REPLY.SR, the quote string from SET1.SR,
// and a new numbered reply file beside $REPLY.SR.
#include "readers/speed.h"

#include <cstdio>
#include <cstring>

#include "core/strings.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "readers/strip.h"

namespace {

constexpr size_t kTextChars = 6000;     // buffer holds this many and a terminator
constexpr size_t kSettingsChars = 300;  // the settings text held
constexpr size_t kQuoteChars = 4;
constexpr size_t kNameField = 26;
constexpr size_t kDateChars = 8;
constexpr int kLastReply = 999;         // three digits

// Drops the text's last line feed and whatever follows it.
void cut_at_last_feed(char* text) {
    if (char* last = std::strrchr(text, '\n')) *last = '\0';
}

// p moved on by n characters, but never past the end of its string.
const char* advance(const char* p, size_t n) {
    while (n-- > 0 && *p) ++p;
    return p;
}

// The value of the decimal digits a name begins with; 0 when it begins with none.
int leading_number(const char* name) {
    int n = 0;
    for (; *name >= '0' && *name <= '9'; ++name) {
        n = n * 10 + (*name - '0');
        if (n > kLastReply) return kLastReply + 1;  // enough to know no number is left
    }
    return n;
}

// Reads $REPLY.SR (named by work_temp) into buffer, cut at its last line feed.
void read_reply_work() {
    DosFilePtr f = dos_fopen(kt.work_temp, "r");
    if (!f) {
        clrscr();
        report("Error opening %s\n", kt.work_temp);
        end_run(1);
    }
    // A longer file is cut at kTextChars; the cut at the last line feed drops its partial line.
    dos_fread_text(kt.buffer, *f);
    if (dos_ferror(*f)) {
        clrscr();
        report("Error reading %s\n", "$REPLY.SR");
        getch_plain();
        end_run(1);
    }
    cut_at_last_feed(kt.buffer);
}

// The quote string stands 4 characters after the first backslash of the settings file and
// runs to the end of its line. Without a backslash the quote string of KTAMRO.CFG stays.
void read_quote_string(const char* srpath) {
    DosFilePtr f = dos_fopen(srpath, "r");
    if (!f) {
        clrscr();
        report("Error opening %s\n", "\\SET1.SR");
        end_run(1);
    }
    char srbuff[kSettingsChars + 1];
    dos_fread_text(srbuff, *f);
    f.reset();
    cut_at_last_feed(srbuff);

    const char* bs = std::strchr(srbuff, '\\');
    if (!bs) return;
    const char* q = advance(bs, 4);
    size_t len = 0;
    while (len < kQuoteChars && q[len] != '\0' && q[len] != '\n') ++len;
    str_copy_n(kt.qstring, q, len);
}

// name takes the 26 characters after the first marker at or after from, trailing blanks
// removed, and initials are taken from it; a missing marker leaves both empty. Returns where
// the name's characters begin, or nullptr when the marker is missing.
template <size_t N, size_t M>
const char* take_name(char (&name)[N], char (&initials)[M], const char* from, const char* marker) {
    name[0] = '\0';
    const char* hit = std::strstr(from, marker);
    const char* start = hit ? hit + std::strlen(marker) : nullptr;
    if (start) str_copy_n(name, start, kNameField);
    str_trim(name);
    take_initials(initials, M, name);
    str_trim(initials);
    return start;
}

// Date, sender and recipient from the header of buffer.
void parse_header() {
    const char* text = kt.buffer;
    const char* from = text;
    kt.msg_date[0] = '\0';
    if (const char* hit = std::strstr(text, "Date: ")) {
        str_copy_n(kt.msg_date, hit + 6, kDateChars);
        from = advance(hit + 6, kDateChars);
    }
    const char* sender = take_name(kt.addressor, kt.finitials, from, "From: ");
    // The recipient is looked for from just behind the sender's first characters; without a
    // sender, from where the sender was looked for.
    const char* to = sender ? advance(sender, 1 + std::strlen(kt.finitials)) : from;
    take_name(kt.addressee, kt.tinitials, to, "To: ");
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
    const char* end = std::strstr(kt.buffer, "-------\n");
    str_copy(kt.msg_text, end ? end + 8 : kt.buffer);
    str_cat(kt.finitials, kt.qstring);
    // The search goes on from each cut, so a prefix that a cut brings together stays.
    strip_onward(kt.msg_text, kt.finitials);
    kt.max_lines = count_lines(kt.msg_text);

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
        int n = leading_number(find.name.c_str());
        if (n > largest) largest = n;
    }
    if (largest >= kLastReply) {
        clrscr();
        report("No reply number left in %s\n", file);
        end_run(1);
    }
    char name[16];
    std::snprintf(name, sizeof name, "%03d.rep", largest + 1);
    path_cat(file, name);
}
