// SPDX-License-Identifier: MIT
// The SLMR and OLX reader: file names and quote string from the reader's configuration file,
// the message from its quoted file (or its reply file), quote markers removed.
#include "readers/slmr_olx.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/fail.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "core/strings.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/trust.h"
#include "readers/fields.h"

namespace {

constexpr size_t kTextChars = 6000;  // each text buffer holds this many and a terminator
constexpr size_t kNameChars = 12;    // one DOS file name and its extension
constexpr size_t kQuoteChars = 4;
constexpr size_t kNameField = 25;
constexpr size_t kDatePos = 114;
constexpr size_t kDateChars = 8;

// Reads at most kTextChars of text into buf (kTextChars + 1 bytes), terminates it and closes f;
// a longer file is cut there. Read errors are not reported: the text read so far is used.
void read_text(DosFilePtr f, char (&buf)[kTextChars + 1]) {
    dos_fread_text(buf, *f);
}

// The value of a reader configuration key (the key word padded with blanks to 13 characters,
// then '='): up to max characters from one past the '=' and the blank after it, ending before
// a line feed. Returns false when the key does not occur.
template <size_t N>
bool key_value(char (&dst)[N], const char* text, const char* key, size_t max) {
    const char* value = after_marker(text, key);
    if (!value) return false;
    // The one character after the '=' (a blank) is skipped; a line feed there is an empty
    // value, not a way into the next line.
    if (*value != '\0' && *value != '\n') ++value;
    size_t n = 0;
    while (n < max && value[n] != '\0' && value[n] != '\n') ++n;
    str_copy_n(dst, value, n);
    return true;
}

// Reads the three settings from the reader's configuration file into the program state.
void read_reader_config() {
    path_copy(kt.mrconfig, kt.config_file);
    DosFilePtr f = dos_fopen(kt.mrconfig, "rt");
    if (!f) fail_run(Fail::ReportAndWait, "Error opening %s\r\nPress any key to continue...\r\n", kt.mrconfig);
    std::string host;
    const Trust trust = dos_to_host(kt.mrconfig, host) ? trust_open_file(dos_fileno(*f), host) : Trust{};
    if (!trust.trusted()) fail_run(Fail::Report, "%s", trust_report(trust, "\r\n").c_str());
    read_text(std::move(f), kt.mail_buff);
    cut_at_last_feed(kt.mail_buff, LastFeed::Keep);

    // Trailing blanks of the quoted-file name are kept: they are part of the name looked for.
    if (!key_value(kt.original, kt.mail_buff, "QUOTEDFILE   =", kNameChars)) kt.original[0] = '\0';
    bool have_reply = key_value(kt.reply, kt.mail_buff, "REPLYFILE    =", kNameChars);
    str_trim(kt.reply);
    // Without a QSTRING key the quote string of KTAMRO.CFG stays in force.
    if (key_value(kt.qstring, kt.mail_buff, "QSTRING      =", kQuoteChars)) str_trim(kt.qstring);

    // Without a reply file name the writer would be handed the directory itself.
    if (!have_reply || kt.reply[0] == '\0')
        fail_run(Fail::ReportAndWait, "No REPLYFILE in %s\r\nPress any key to continue...\r\n", kt.mrconfig);
}

// Sets the message fields from the text in msg_text and leaves the stripped body there.
void parse_message() {
    const char* text = kt.msg_text;
    kt.msg_date[0] = '\0';
    if (std::strlen(text) > kDatePos) take_line_field(kt.msg_date, text + kDatePos, kDateChars);
    str_trim(kt.msg_date);
    take_name(kt.addressor, kt.finitials, text, "From: ", kNameField);
    take_name(kt.addressee, kt.tinitials, text, "To: ", kNameField);

    // The body behind the line of hyphens moves to the front of msg_text; without that line
    // the whole text is quoted. Every search starts again at the beginning, so a prefix that a
    // cut brings together goes too.
    const char* body = after_marker(text, "-----\n");
    finish_message(body ? body : text, StripRule::Restart);
    // Nothing of the old text stays behind the new end.
    size_t len = std::strlen(kt.msg_text);
    std::memset(kt.msg_text + len, 0, sizeof kt.msg_text - len);
}

}  // namespace

void slmrolx(const char* /*mrtype*/, const char* cp) {
    read_reader_config();

    path_copy(kt.work_temp, cp);
    path_cat(kt.work_temp, kt.original);
    path_copy(kt.work_path, cp);
    path_cat(kt.work_path, kt.reply);
    // No quoted file: the reader has put the message into the reply file itself.
    if (kt.original[0] == '\0' || !dos_file_exists(kt.work_temp)) path_copy(kt.work_temp, kt.work_path);

    // Opened for update although nothing is written: a read-only file is refused here.
    DosFilePtr f = dos_fopen(kt.work_temp, "rt+");
    // This report goes to standard output, not the console, and waits for no key.
    if (!f) fail_run(Fail::Stdout, "\nError opening %s\n", kt.work_temp);
    read_text(std::move(f), kt.msg_text);
    cut_at_last_feed(kt.msg_text, LastFeed::Keep);
    parse_message();
}
