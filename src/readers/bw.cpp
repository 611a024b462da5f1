// SPDX-License-Identifier: MIT
// The Blue Wave reader: its prepared reply file, whose first line is the reader's header
// sentence; the reply is written back over the same file.
#include "readers/bw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/fail.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "readers/fields.h"
#include "readers/strip.h"

namespace {

constexpr size_t kTextChars = 6000;  // buffer holds this many and a terminator
static_assert(sizeof kt.buffer == kTextChars + 1, "the text buffer's size");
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

// work_temp becomes the prepared reply with the highest number, 1.NNN in WORK\REPLY under the
// parent of the current directory; 1.001 when there is none (the open then fails).
void search_reply() {
    path_copy(kt.work_temp, kt.work_path);
    path_cat(kt.work_temp, "\\WORK\\REPLY\\1.???");
    int largest = 0;
    DosFind find;
    for (bool more = dos_findfirst(kt.work_temp, find); more; more = dos_findnext(find)) {
        const char* dot = std::strrchr(find.name.c_str(), '.');
        largest = std::max(largest, dot ? leading_number(dot + 1, kExtDigits, kLargestReply) : 0);
    }
    char digits[4];
    // Extensions have at most three characters, so the number never passes 999.
    std::snprintf(digits, sizeof digits, "%03d", std::min(std::max(largest, 1), kLargestReply));
    std::memcpy(kt.work_temp + std::strlen(kt.work_temp) - 3, digits, 3);
}

// Reads work_temp into buffer, cut at its last line feed, and its first line into tempbuff.
void read_reply() {
    DosFilePtr f = dos_fopen(kt.work_temp, "rt");
    if (!f) fail_run(Fail::ReportAndWait, "Error opening %s\r\n", file_name(kt.work_temp));
    // A longer file is cut at kTextChars; the cut at the last line feed drops its partial line.
    dos_fread_text(kt.buffer, *f);
    if (dos_ferror(*f)) fail_run(Fail::ReportAndWait, "Error reading %s\r\n", file_name(kt.work_temp));
    f.reset();
    cut_at_last_feed(kt.buffer, LastFeed::Drop);
    str_copy_n(kt.tempbuff, kt.buffer, std::strcspn(kt.buffer, "\n"));
}

}  // namespace

int get_date() {
    const char* line = kt.tempbuff;
    const char* on = after_marker(line, "On");
    if (!on) on = after_marker(line, "on");
    kt.msg_date[0] = '\0';
    // One blank stands between "On" and the date.
    if (on) str_copy_n(kt.msg_date, advance(on, 1), kDateChars);
    // The sender's place is fixed whatever the date's: no "On" leaves only the date empty.
    return static_cast<int>(kDateChars);
}

int get_addr(int pos) {
    const char* line = kt.tempbuff;
    const int len = static_cast<int>(std::strlen(line));
    const int start = std::max(pos + kSenderOffset, 0);
    const char* hit = start <= len ? std::strstr(line + start, kWroteTo) : nullptr;
    if (!hit) hit = std::strstr(line, kWroteToLower);
    kt.addressor[0] = '\0';
    int end = std::max(start, len);  // no marker: the recipient would begin past the line's end
    if (hit) {
        const int mark = static_cast<int>(hit - line);
        if (mark > start) str_copy_n(kt.addressor, line + start, static_cast<size_t>(mark - start));
        end = std::max(start, mark);
    }
    // No trimming: two blanks before the marker leave one at the end of the name.
    take_initials(kt.finitials, kt.addressor);
    return end;
}

void get_adde(int pos) {
    const char* line = kt.tempbuff;
    const int start = pos + kRecipientOffset;
    kt.addressee[0] = '\0';
    if (start >= 0 && start < static_cast<int>(std::strlen(line))) {
        // At most two words: up to the second blank from the start, else (one blank, or a
        // one-word recipient) to the line's end.
        const char* rec = line + start;
        const char* first = std::strchr(rec, ' ');
        const char* second = first ? std::strchr(first + 1, ' ') : nullptr;
        str_copy_n(kt.addressee, rec, second ? static_cast<size_t>(second - rec) : std::strlen(rec));
    }
    take_initials(kt.tinitials, kt.addressee);
}

void bluewave(const char* /*cp*/) {
    // The file the reader named, else the newest prepared reply. A named file that is missing
    // is reported, not replaced by another reply that would then be overwritten.
    if (kt.work_temp[0] == '\0') search_reply();
    read_reply();
    get_adde(get_addr(get_date()));

    // This reader quotes with ">" whatever KTAMRO.CFG says.
    str_copy(kt.qstring, ">");
    // The text below the header line. The search goes on from each cut, so a prefix that a
    // cut brings together stays.
    const char* feed = std::strchr(kt.buffer, '\n');
    finish_message(feed ? feed + 1 : "", StripRule::Onward);
    path_copy(kt.work_path, kt.work_temp);
}
