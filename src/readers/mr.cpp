// The MegaReader and default reader: date, names, initials and body from one message file.
#include "readers/mr.h"

#include <algorithm>
#include <cstring>

#include "core/strings.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "readers/strip.h"

namespace {

constexpr size_t kHeaderChars = 344;

bool megaread_variant() { return contains(kt.mailreaders_name, "MEGAREAD"); }

[[noreturn]] void fail(bool reading) {
    clrscr();
    if (reading) report("Error reading %s\r\n", kt.work_temp);
    else report("Error opening %s\r\n", kt.work_temp);
    getch_plain();
    end_run(1);
}

// Copies a fixed-width field that follows marker in the header area, or returns false.
template <size_t N>
bool header_field(char (&dst)[N], const char* marker, size_t width) {
    const char* hit = std::strstr(kt.mrbuff, marker);
    if (!hit) return false;
    // The header area's zero bytes end a field that runs past the header text.
    str_copy_n(dst, hit + std::strlen(marker), width);
    return true;
}

template <size_t N>
void drop_leading_blanks(char (&s)[N]) {
    size_t lead = 0;
    while (s[lead] == ' ') ++lead;
    if (lead) std::memmove(s, s + lead, std::strlen(s + lead) + 1);
}

// Where the body starts in kt.buffer; the whole text when the variant's marker is missing.
const char* body_start() {
    if (megaread_variant()) {
        const char* hit = std::strstr(kt.mrbuff, "   Read: ");
        if (!hit) return kt.buffer;
        size_t at = static_cast<size_t>(hit - kt.mrbuff) + 11;
        size_t len = std::strlen(kt.buffer);
        return kt.buffer + (at < len ? at : len);
    }
    const char* hit = std::strstr(kt.buffer, "-------\n");
    return hit ? hit + 8 : kt.buffer;
}

}  // namespace

void mr_reader() {
    DosFilePtr f = dos_fopen(kt.work_temp, "r");
    if (!f) fail(false);
    dos_fread_text(kt.buffer, *f);
    if (dos_ferror(*f)) fail(true);
    f.reset();
    if (char* last = std::strrchr(kt.buffer, '\n')) *last = '\0';

    std::memset(kt.mrbuff, 0, sizeof kt.mrbuff);
    std::memcpy(kt.mrbuff, kt.buffer, std::min(std::strlen(kt.buffer), kHeaderChars));

    mr_getdate();
    mr_getaddr();
    mr_getadde();
    str_cat(kt.finitials, kt.qstring);

    str_copy(kt.msg_text, body_start());
    strip_onward(kt.msg_text, kt.finitials);
    kt.max_lines = count_lines(kt.msg_text);
}

void mr_getdate() { header_field(kt.msg_date, "Date: ", megaread_variant() ? 10 : 8); }

void mr_getaddr() {
    if (header_field(kt.addressor, "From: ", 26)) str_trim(kt.addressor);
    drop_leading_blanks(kt.addressor);
    take_initials(kt.finitials, sizeof kt.finitials, kt.addressor);
}

void mr_getadde() {
    if (header_field(kt.addressee, "To: ", 25)) str_trim(kt.addressee);
    drop_leading_blanks(kt.addressee);
    take_initials(kt.tinitials, sizeof kt.tinitials, kt.addressee);
}
