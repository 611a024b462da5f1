// SPDX-License-Identifier: MIT
// The MegaReader and default reader: date, names, initials and body from one message file.
#include "readers/mr.h"

#include <algorithm>
#include <cstring>

#include "core/fail.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "core/strings.h"
#include "platform/dosfile.h"
#include "readers/fields.h"
#include "readers/strip.h"

namespace {

constexpr size_t kHeaderChars = 344;

bool megaread_variant() { return contains(kt.mailreaders_name, "MEGAREAD"); }

// Copies a fixed-width field that follows marker in the header area, or returns false and
// leaves dst as it was.
template <size_t N>
bool header_field(char (&dst)[N], const char* marker, size_t width) {
    // The header area's zero bytes end a field that runs past the header text.
    return take_field(dst, kt.mrbuff, marker, width) != nullptr;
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
        // Found in the header area; the body starts at the same place in the whole text.
        const char* read = after_marker(kt.mrbuff, "   Read: ");
        if (!read) return kt.buffer;
        // Two past the marker: the one-digit read count and the line feed ending its line.
        return advance(kt.buffer, static_cast<size_t>(read - kt.mrbuff) + 2);
    }
    const char* body = after_marker(kt.buffer, "-------\n");
    return body ? body : kt.buffer;
}

}  // namespace

void mr_reader() {
    DosFilePtr f = dos_fopen(kt.work_temp, "r");
    if (!f) fail_run(Fail::ReportAndWait, "Error opening %s\r\n", kt.work_temp);
    const size_t read = dos_fread_text(kt.buffer, *f);
    if (dos_ferror(*f)) fail_run(Fail::ReportAndWait, "Error reading %s\r\n", kt.work_temp);
    f.reset();
    // A zero byte in the file ends the text there, as for any C string.
    const auto* zero = static_cast<const char*>(std::memchr(kt.buffer, '\0', read));
    const size_t len = cut_at_last_feed(kt.buffer, zero ? static_cast<size_t>(zero - kt.buffer) : read, LastFeed::Drop);

    std::memset(kt.mrbuff, 0, sizeof kt.mrbuff);
    std::memcpy(kt.mrbuff, kt.buffer, std::min(len, kHeaderChars));

    mr_getdate();
    mr_getaddr();
    mr_getadde();
    // The search goes on from each cut, so a prefix that a cut brings together stays.
    finish_message(body_start(), StripRule::Onward);
}

void mr_getdate() { header_field(kt.msg_date, "Date: ", megaread_variant() ? 10 : 8); }

void mr_getaddr() {
    if (header_field(kt.addressor, "From: ", 26)) str_trim(kt.addressor);
    drop_leading_blanks(kt.addressor);
    take_initials(kt.finitials, kt.addressor);
}

void mr_getadde() {
    if (header_field(kt.addressee, "To: ", 25)) str_trim(kt.addressee);
    drop_leading_blanks(kt.addressee);
    take_initials(kt.tinitials, kt.addressee);
}
