// The Blue Wave reader: its prepared reply file, whose first line is the reader's header
// sentence; the reply is written back over the same file.
#include "readers/bw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "readers/strip.h"

namespace {

constexpr size_t kTextChars = 6000;  // buffer holds this many and a terminator
constexpr size_t kDateChars = 8;
constexpr int kSenderOffset = 12;    // the sender starts this far behind get_date's result
constexpr int kRecipientOffset = 10; // the length of " Wrote To "

// The part of a path after its last backslash (all of it without one).
const char* file_name(const char* path) {
    const char* last = std::strrchr(path, '\\');
    return last ? last + 1 : path;
}

// p moved on by n characters, but never past the end of its string.
const char* advance(const char* p, size_t n) {
    while (n-- > 0 && *p) ++p;
    return p;
}

// The value of the (at most three) decimal digits an extension begins with; 0 for none.
int leading_number(const char* ext) {
    int n = 0;
    for (int i = 0; i < 3 && ext[i] >= '0' && ext[i] <= '9'; ++i) n = n * 10 + (ext[i] - '0');
    return n;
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
        largest = std::max(largest, dot ? leading_number(dot + 1) : 0);
    }
    char digits[4];
    // Extensions have at most three characters, so the number never passes 999.
    std::snprintf(digits, sizeof digits, "%03d", std::min(std::max(largest, 1), 999));
    std::memcpy(kt.work_temp + std::strlen(kt.work_temp) - 3, digits, 3);
}

// "Error opening NAME" or "Error reading NAME", a key, status 1.
[[noreturn]] void fail(const char* doing) {
    clrscr();
    report("Error %s %s\r\n", doing, file_name(kt.work_temp));
    getch_plain();
    end_run(1);
}

// Reads work_temp into buffer, cut at its last line feed, and its first line into tempbuff.
void read_reply() {
    DosFilePtr f = dos_fopen(kt.work_temp, "rt");
    if (!f) fail("opening");
    // A longer file is cut at kTextChars; the cut at the last line feed drops its partial line.
    dos_fread_text(kt.buffer, *f);
    if (dos_ferror(*f)) fail("reading");
    f.reset();
    if (char* last = std::strrchr(kt.buffer, '\n')) *last = '\0';
    str_copy_n(kt.tempbuff, kt.buffer, std::strcspn(kt.buffer, "\n"));
}

}  // namespace

int get_date() {
    const char* line = kt.tempbuff;
    const char* hit = std::strstr(line, "On");
    if (!hit) hit = std::strstr(line, "on");
    kt.msg_date[0] = '\0';
    if (hit) str_copy_n(kt.msg_date, advance(hit, 3), kDateChars);
    // The sender's place is fixed whatever the date's: no "On" leaves only the date empty.
    return static_cast<int>(kDateChars);
}

int get_addr(int pos) {
    const char* line = kt.tempbuff;
    const int len = static_cast<int>(std::strlen(line));
    const int start = std::max(pos + kSenderOffset, 0);
    const char* hit = start <= len ? std::strstr(line + start, " Wrote To ") : nullptr;
    if (!hit) hit = std::strstr(line, " wrote to ");
    kt.addressor[0] = '\0';
    int end = std::max(start, len);  // no marker: the recipient would begin past the line's end
    if (hit) {
        const int mark = static_cast<int>(hit - line);
        if (mark > start) str_copy_n(kt.addressor, line + start, static_cast<size_t>(mark - start));
        end = std::max(start, mark);
    }
    // No trimming: two blanks before the marker leave one at the end of the name.
    take_initials(kt.finitials, sizeof kt.finitials, kt.addressor);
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
    take_initials(kt.tinitials, sizeof kt.tinitials, kt.addressee);
}

void bluewave(const char* /*cp*/) {
    // The file the reader named, else the newest prepared reply. A named file that is missing
    // is reported, not replaced by another reply that would then be overwritten.
    if (kt.work_temp[0] == '\0') search_reply();
    read_reply();
    get_adde(get_addr(get_date()));

    str_copy(kt.qstring, ">");
    str_cat(kt.finitials, kt.qstring);
    const char* feed = std::strchr(kt.buffer, '\n');
    str_copy(kt.msg_text, feed ? feed + 1 : "");
    // The search goes on from each cut, so a prefix that a cut brings together stays.
    strip_onward(kt.msg_text, kt.finitials);
    path_copy(kt.work_path, kt.work_temp);
    kt.max_lines = count_lines(kt.msg_text);
}
