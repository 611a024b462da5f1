// SPDX-License-Identifier: MIT
// The SLMR and OLX reader: file names and quote string from the reader's configuration file,
// the message from its quoted file (or its reply file), quote markers removed.
#include "readers/slmr_olx.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/strbuf.h"
#include "core/strings.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/trust.h"
#include "readers/fields.h"

namespace {

constexpr size_t kNameChars = 12;    // one DOS file name and its extension
constexpr size_t kQuoteChars = 4;
constexpr size_t kNameField = 25;
constexpr size_t kDatePos = 114;
constexpr size_t kDateChars = 8;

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

// What the reader's configuration file names: the quoted file and the reply file.
struct ReaderNames {
    char original[80] = {};
    char reply[80] = {};
};

// Reads the three settings from the reader's configuration file path into names and the
// message's quote string; a file others may change is refused.
Failure read_reader_config(const char* path, ReaderNames& names, Message& message) {
    DosFilePtr f = dos_fopen(path, "rt");
    if (!f) return failure(Fail::ReportAndWait, "Error opening %s\r\nPress any key to continue...\r\n", path);
    std::string host;
    const Trust trust = dos_to_host(path, host) ? trust_open_file(dos_fileno(*f), host) : Trust{};
    if (!trust.trusted()) return failure(Fail::Report, "%s", trust_report(trust, "\r\n").c_str());
    char text[kTextChars + 1];
    const TextRead got = read_text_file(text, *f);
    end_of_text(text, got.len, kTextChars, got.cut, LastFeed::Keep);

    // Trailing blanks of the quoted-file name are kept: they are part of the name looked for.
    if (!key_value(names.original, text, "QUOTEDFILE   =", kNameChars)) names.original[0] = '\0';
    bool have_reply = key_value(names.reply, text, "REPLYFILE    =", kNameChars);
    str_trim(names.reply);
    // Without a QSTRING key the quote string of KTAMRO.CFG stays in force.
    if (key_value(message.quote_string, text, "QSTRING      =", kQuoteChars)) str_trim(message.quote_string);

    // Without a reply file name the writer would be handed the directory itself.
    if (!have_reply || names.reply[0] == '\0')
        return failure(Fail::ReportAndWait, "No REPLYFILE in %s\r\nPress any key to continue...\r\n", path);
    return {};
}

// Sets the message fields from its text and leaves the stripped body there.
void parse_message(Message& message) {
    const char* text = message.text;
    message.date[0] = '\0';
    if (std::strlen(text) > kDatePos) take_line_field(message.date, text + kDatePos, kDateChars);
    str_trim(message.date);
    take_name(message.sender, message.sender_initials, text, "From: ", kNameField);
    take_name(message.recipient, message.recipient_initials, text, "To: ", kNameField);

    // The body behind the line of hyphens moves to the front of the text; without that line
    // the whole text is quoted. Every search starts again at the beginning, so a prefix that a
    // cut brings together goes too.
    const char* body = after_marker(text, "-----\n");
    finish_message(message, body ? body : text, StripRule::Restart);
    // Nothing of the old text stays behind the new end.
    size_t len = std::strlen(message.text);
    std::memset(message.text + len, 0, sizeof message.text - len);
}

}  // namespace

Result<Reading> slmrolx(const char* cp, const char* reader_config, const char* quote_string) {
    Result<Reading> r;
    Reading& reading = r.value;
    Message& message = reading.message;
    MessageFiles& files = reading.files;
    path_copy(files.reader_config, reader_config);
    str_copy(message.quote_string, quote_string);
    ReaderNames names;
    r.failure = read_reader_config(files.reader_config, names, message);
    if (!r.ok()) return r;

    path_copy(files.message, cp);
    path_cat(files.message, names.original);
    path_copy(files.reply, cp);
    path_cat(files.reply, names.reply);
    // No quoted file: the reader has put the message into the reply file itself.
    if (names.original[0] == '\0' || !dos_file_exists(files.message)) path_copy(files.message, files.reply);

    // Opened for update although nothing is written: a read-only file is refused here.
    DosFilePtr f = dos_fopen(files.message, "rt+");
    // This report goes to standard output, not the console, and waits for no key.
    if (!f) {
        r.failure = failure(Fail::Stdout, "\nError opening %s\n", files.message);
        return r;
    }
    // Read errors are not reported: the text read so far is used.
    const TextRead got = read_text_file(message.text, *f);
    if (got.cut) reading.cut = TextCut{true, 0, lines_left_out(message.text, got, *f)};
    reading.cut.kept = end_of_text(message.text, got.len, kTextChars, got.cut, LastFeed::Keep);
    parse_message(message);
    return r;
}
