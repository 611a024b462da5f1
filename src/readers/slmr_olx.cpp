// The SLMR and OLX reader: file names and quote string from the reader's configuration file,
// the message from its quoted file (or its reply file), quote markers removed.
#include "readers/slmr_olx.h"

#include <cstring>
#include <utility>

#include "core/strings.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "readers/strip.h"

namespace {

constexpr size_t kTextChars = 6000;  // each text buffer holds this many and a terminator
constexpr size_t kKeyLength = 14;    // "QUOTEDFILE   =": the key word padded to 14 with '='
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

// Drops what follows the text's last line feed; the line feed itself stays.
void cut_after_last_feed(char* text) {
    if (char* last = std::strrchr(text, '\n')) last[1] = '\0';
}

// The value of a reader configuration key: up to max characters from one past the '=' and the
// blank after it, ending before a line feed. Returns false when the key does not occur.
template <size_t N>
bool key_value(char (&dst)[N], const char* text, const char* key, size_t max) {
    const char* hit = std::strstr(text, key);
    if (!hit) return false;
    const char* value = hit + kKeyLength;
    // The one character after the '=' (a blank) is skipped; a line feed there is an empty
    // value, not a way into the next line.
    if (*value != '\0' && *value != '\n') ++value;
    size_t n = 0;
    while (n < max && value[n] != '\0' && value[n] != '\n') ++n;
    str_copy_n(dst, value, n);
    return true;
}

// name takes the n characters after the first marker, trailing blanks removed; initials are
// taken from it. A missing marker leaves both empty.
template <size_t N, size_t M>
void take_name(char (&name)[N], char (&initials)[M], const char* text, const char* marker) {
    name[0] = '\0';
    if (const char* hit = std::strstr(text, marker)) str_copy_n(name, hit + std::strlen(marker), kNameField);
    str_trim(name);
    take_initials(initials, M, name);
    str_trim(initials);
}

// Reads the three settings from the reader's configuration file into the program state.
void read_reader_config() {
    path_copy(kt.mrconfig, kt.config_file);
    DosFilePtr f = dos_fopen(kt.mrconfig, "rt");
    if (!f) {
        clrscr();
        report("Error opening %s\r\n", kt.mrconfig);
        report("Press any key to continue...\r\n");
        getch_plain();
        end_run(1);
    }
    read_text(std::move(f), kt.mail_buff);
    cut_after_last_feed(kt.mail_buff);

    // Trailing blanks of the quoted-file name are kept: they are part of the name looked for.
    if (!key_value(kt.original, kt.mail_buff, "QUOTEDFILE   =", kNameChars)) kt.original[0] = '\0';
    bool have_reply = key_value(kt.reply, kt.mail_buff, "REPLYFILE    =", kNameChars);
    str_trim(kt.reply);
    // Without a QSTRING key the quote string of KTAMRO.CFG stays in force.
    if (key_value(kt.qstring, kt.mail_buff, "QSTRING      =", kQuoteChars)) str_trim(kt.qstring);

    // Without a reply file name the writer would be handed the directory itself.
    if (!have_reply || kt.reply[0] == '\0') {
        clrscr();
        report("No REPLYFILE in %s\r\n", kt.mrconfig);
        report("Press any key to continue...\r\n");
        getch_plain();
        end_run(1);
    }
}

// Sets the message fields from the text in msg_text and leaves the stripped body there.
void parse_message() {
    char* text = kt.msg_text;
    kt.msg_date[0] = '\0';
    if (std::strlen(text) > kDatePos) str_copy_n(kt.msg_date, text + kDatePos, kDateChars);
    str_trim(kt.msg_date);
    take_name(kt.addressor, kt.finitials, text, "From: ");
    take_name(kt.addressee, kt.tinitials, text, "To: ");

    if (const char* end = std::strstr(text, "-----\n")) {
        const char* body = end + 6;
        std::memmove(text, body, std::strlen(body) + 1);
    }
    str_cat(kt.finitials, kt.qstring);
    // Every search starts again at the beginning, so a prefix that a cut brings together goes too.
    strip_restart(text, kt.finitials);
    size_t len = std::strlen(text);
    std::memset(text + len, 0, sizeof kt.msg_text - len);
    kt.max_lines = count_lines(text);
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
    if (!f) {
        clrscr();
        report_stdout("\nError opening %s\n", kt.work_temp);
        end_run(1);
    }
    read_text(std::move(f), kt.msg_text);
    cut_after_last_feed(kt.msg_text);
    parse_message();
}
