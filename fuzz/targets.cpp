// SPDX-License-Identifier: MIT
// The fuzz targets of the configuration loader and the readers: each writes its input into
// the files a reader leaves behind, in a drive C: of its own, runs the real parser on them and
// checks what must hold afterwards.
#include "targets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "checks.h"
#include "core/config.h"
#include "core/strbuf.h"
#include "driver/dispatch.h"
#include "driver/config_load.h"
#include "driver/ktamro.h"
#include "driver/report.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/run_end.h"
#include "readers/mm.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// The input split at the byte 0xFF: parts[i] is absent when fewer separators occur.
struct Parts {
    // The views point into the input's own bytes, so they hold only as long as the input does.
    std::vector<std::string_view> parts;
    bool has(size_t i) const { return i < parts.size(); }
    // An absent part and an empty one both read as empty here; a caller that must tell a missing
    // file from an empty one asks has() first.
    std::string_view at(size_t i) const { return has(i) ? parts[i] : std::string_view{}; }
};

// Cuts at the first most - 1 separators and leaves the rest whole, so the last part may itself
// hold 0xFF: with most 3, the input a FF b FF c FF d gives a, b and "c FF d". Even an empty input
// gives one part, so at(0) is present in each result.
Parts split(const uint8_t* data, size_t size, size_t most) {
    Parts p;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (p.parts.size() + 1 < most) {
        size_t sep = all.find('\xFF');
        if (sep == std::string_view::npos) break;
        p.parts.push_back(all.substr(0, sep));
        all.remove_prefix(sep + 1);
    }
    p.parts.push_back(all);
    return p;
}

// Runs f; returns the status it ends the run with, or -1 when it returns.
template <typename F>
int run_status(F&& f) {
    // Only RunEnd is caught; another exception goes on to the caller. An assignment inside f is
    // skipped when the run ends before it, so its target keeps the value it had before the call.
    try {
        f();
    } catch (const RunEnd& e) {
        return e.status;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// The configuration loader.

// A configuration value: found in the text, one line (a leading line feed aside), upper case
// but for the text's last character.
void check_value(std::string_view text, const char* value, const char* name) {
    std::string_view v(value);
    // The value must occur in the text letter for letter, so the caller has to pass the text as
    // the loader reads it, not the raw file. An empty value is found in any text and passes all
    // the checks.
    expect_that(text.find(v) != std::string_view::npos, [&] { return std::string(name) + " is not taken from the text"; });
    // The search starts at index 1, which lets one leading line feed through; a value of one
    // character has nothing left to search.
    if (v.size() > 1)
        expect_that(v.find('\n', 1) == std::string_view::npos, [&] { return std::string(name) + " runs over a line feed"; });
    for (size_t i = 0; i + 1 < v.size(); ++i)
        expect_that(v[i] < 'a' || v[i] > 'z', [&] { return std::string(name) + " is not upper-cased"; });
}

// Whether a key the run uses has a value longer than its capacity, which ends the run.
bool used_value_too_long(const char* text, size_t len) {
    for (size_t i = 0; i < kConfigKeyCount; ++i) {
        const ConfigKey& k = kConfigKeys[i];
        if (!k.used) continue;
        // Only the first occurrence of the key counts.
        const char* hit = std::strstr(text, k.key);
        if (!hit) continue;
        // The + 1 steps over the one character that follows the key, whatever it is. With a key at
        // offsets 0 to 15 and CR LF after it, offset 16 (CR) is skipped and the value starts at
        // offset 17, on the line feed.
        size_t start = static_cast<size_t>(hit - text) + std::strlen(k.key) + 1;
        // A key at the very end of the text has no value to measure, and going on would read
        // text[end] from beyond the length.
        if (start >= len) continue;
        // The first character belongs to the value without being looked at, so a line feed there
        // does not end it: LF, "C:\X", LF measures 5, the leading line feed included. A value of
        // exactly k.cap characters still fits.
        size_t end = start + 1;
        while (end < len && text[end] != '\n') ++end;
        if (end - start > k.cap) return true;
    }
    return false;
}

// The text the loader reads of the file at path, as it reads it.
int config_text(const char* path, char (&text)[241]) {
    // The array reference fixes the buffer at 241 characters, 240 of text and the terminator. If
    // the file does not open and the failure handler returns, the length is 0 and the caller's
    // zeroed buffer is left as it was.
    DosFilePtr f = dos_fopen(path, "rb");
    expect(f != nullptr, "the configuration file does not open");
    return f ? read_config_text(*f, text) : 0;
}

}  // namespace

// The file lies in MAIL while the run starts in MAIL/WORK, so the loader has to find it in the
// parent directory. The outcome is then judged in both directions: an ended run needs a reason in
// the text, and a run that goes on must have none.
void run_config(const uint8_t* data, size_t size) {
    Sandbox box("config", "MAIL/WORK", {});
    box.write("MAIL/KTAMRO.CFG", std::string_view(reinterpret_cast<const char*>(data), size));
    const char* argv[] = {"ktamro"};
    RunDirs dirs;
    Config config;
    // When start_up ends the run, config keeps its initial contents, and the termination check
    // below still applies to them.
    int status = run_status([&] { config = start_up(1, argv, dirs); });
    check_terminated(config);
    char text[241] = {};
    // The text is read a second time, apart from start_up, so that the expected outcome is worked
    // out from the text and not from the Config under test.
    const int len = config_text("C:\\MAIL\\KTAMRO.CFG", text);
    expect(len >= 0 && len <= 240, "length out of range");
    expect(text[len] == '\0', "the text is not terminated after its end");
    bool has_work = std::strstr(text, "[WORK DIRECTORY]") != nullptr;
    bool too_long = used_value_too_long(text, static_cast<size_t>(len));
    if (status != -1) {
        // Two things may end the run, a text without [WORK DIRECTORY] or a used value over its
        // capacity, and both with status 1.
        expect(status == 1 && (!has_work || too_long), "the run ended although the configuration is sound");
        return;
    }
    expect(std::strcmp(config.path, "C:\\MAIL\\KTAMRO.CFG") == 0, "the parent's KTAMRO.CFG was not read");
    expect(has_work, "a configuration without [WORK DIRECTORY] was accepted");
    expect(!too_long, "a used value longer than its variable was accepted");
    for (size_t i = 0; i < kConfigKeyCount; ++i)
        check_value(std::string_view(text, static_cast<size_t>(len)), config_value(config, kConfigKeys[i]),
                    kConfigKeys[i].key);
}

// Runs the readers config selects, from the current directory with parent as the directory
// that holds it, on the command line argv; reading takes what the last one read. Returns the
// status the run ends with, or -1.
int run_readers(const Config& config, const char* parent, int argc, const char* const* argv, Reading& reading) {
    char curr_path[80] = {};
    // The current directory is asked for inside the guarded call, so a run that ends there gives a
    // status too. reading is assigned only when run_adapters returns; callers therefore clear it
    // beforehand, or a static one would still show the previous input's message.
    return run_status([&] {
        dos_getcwd(curr_path, sizeof curr_path);
        reading = run_adapters(config, curr_path, parent, argc, argv);
    });
}

void run_mr(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const bool megaread = data[0] & 1;
    // Two bits give a length of 0 to 3, cut to the bytes that are left: with size 2 and byte 0 =
    // 0x06, 3 becomes 1, and the file is empty.
    size_t qlen = (data[0] >> 1) & 3;
    if (qlen > size - 1) qlen = size - 1;
    std::string_view file(reinterpret_cast<const char*>(data) + 1 + qlen, size - 1 - qlen);

    // Each of the two readers starts in the directory where its message file is written.
    Sandbox box("mr", megaread ? "MR" : "WORK", {"MR", "WORK"});
    box.write(megaread ? "MR/refer.txt" : "WORK/MESSAGE.TXT", file);
    Config config;
    str_copy_n(config.quote_string, reinterpret_cast<const char*>(data) + 1, qlen);
    str_copy(config.mail_readers_name, megaread ? "MEGAREAD" : "DEFAULT");
    str_copy(config.work_directory, "C:\\MR");
    const char* argv_mr[] = {"ktamro", "X"};
    const char* argv_default[] = {"ktamro", "MESSAGE.TXT", "REPLY.TXT"};
    static Reading reading;
    reading = Reading{};
    int status = megaread ? run_readers(config, "C:", 2, argv_mr, reading)
                          : run_readers(config, "C:", 3, argv_default, reading);
    // This comes before the other checks because they use string functions that need a terminator
    // in each field.
    check_terminated(reading);
    // The message file is there and readable: nothing may end the run.
    expect(status == -1, "the message reader ended the run on a readable file");
    // The failure handler may return, and the checks below would then judge a Reading that was not
    // filled in.
    if (status != -1) return;
    const Message& m = reading.message;
    expect_most(m.date, megaread ? 10 : 8, "date");
    expect_name(m.sender, 26, "sender");
    expect_name(m.recipient, 25, "recipient");
    expect(m.sender[0] != ' ' && m.recipient[0] != ' ', "a name begins with a blank");
    check_message(reading);
}

void run_slmr(const uint8_t* data, size_t size) {
    Parts p = split(data, size, 3);
    Sandbox box("slmr", "SLMR", {});
    // The configuration file is written even when its part is empty, so this target does not cover
    // a missing one.
    box.write("SLMR/SLMR.CFG", p.at(0));
    // The reply file stands in for a quoted file that is not there.
    if (!p.at(1).empty()) box.write("SLMR/QUOTE.TXT", p.at(1));
    // Presence decides here, not length: for "cfg FF FF" there is no QUOTE.TXT, but an empty
    // REPLY.TXT is made.
    if (p.has(2)) box.write("SLMR/REPLY.TXT", p.at(2));
    Config config;
    str_copy(config.mail_readers_name, "SLMR");
    str_copy(config.configuration_file, "C:\\SLMR\\SLMR.CFG");
    str_copy(config.quote_string, ">");
    const char* argv[] = {"ktamro"};
    static Reading reading;
    reading = Reading{};
    int status = run_readers(config, "C:", 1, argv, reading);
    check_terminated(reading);
    if (status != -1) {
        expect(status == 1, "the run ended with a status other than 1");
        return;
    }
    const Message& m = reading.message;
    const std::string_view dir = "C:\\SLMR\\";
    // The name after the directory, or nullptr when path is not in it.
    auto name_in_dir = [&](const char* path) -> const char* {
        // The result points into path itself. A path shorter than the directory compares unequal,
        // so the pointer does not go past its end.
        return std::string_view(path).substr(0, dir.size()) == dir ? path + dir.size() : nullptr;
    };
    const char* reply = name_in_dir(reading.files.reply);
    expect(reply != nullptr, "the reply file is not in the current directory");
    if (reply) {
        // Twelve characters are a full DOS name: eight, the dot and three.
        expect_name(reply, 12, "reply");
        expect(reply[0] != '\0', "an empty reply file name was accepted");
    }
    const char* original = name_in_dir(reading.files.message);
    // original is null when the message path lies outside the directory; then only equality with
    // the reply path is accepted.
    expect((original && std::strlen(original) <= 12) || std::strcmp(reading.files.message, reading.files.reply) == 0,
           "the message file is neither the quoted file nor the reply file");
    expect_name(m.date, 8, "date");
    expect_name(m.sender, 25, "sender");
    expect_name(m.recipient, 25, "recipient");
    size_t len = std::strlen(m.text);
    // The whole buffer behind the terminator is looked at, so leftovers of a longer text are found
    // too; one report is enough for an input.
    for (size_t i = len; i < sizeof m.text; ++i)
        if (m.text[i] != '\0') {
            fail("the text is not zero after its end");
            break;
        }
    check_message(reading);
}

// The run starts in C:\SR\WORK with C:\SR as its parent, while SR$REPLY lies at the root of the
// drive. The names in the third part fill that folder first, so that the choice of a free reply
// number is tested against files already there.
void run_speed(const uint8_t* data, size_t size) {
    Parts p = split(data, size, 3);
    Sandbox box("speed", "SR/WORK", {"SR$REPLY"});
    box.write("SR$REPLY/$REPLY.SR", p.at(0));
    if (p.has(1)) box.write("SR/SET1.SR", p.at(1));
    // Files already in SR$REPLY: one name a line, plain names only.
    std::vector<std::string> names;
    std::string_view list = p.at(2);
    // The line is taken off the list before the name is judged, so a skipped name cannot stall the
    // loop. The limit of 8 counts accepted names only.
    while (!list.empty() && names.size() < 8) {
        size_t end = list.find('\n');
        std::string name(list.substr(0, end));
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        // The set is built with its length of 2 because a plain literal would end at the zero byte
        // and leave it out. Refusing a leading dot also keeps out "." and "..".
        if (name.empty() || name.size() > 40 || name[0] == '.' || name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        // A name that exists is not written again: a listed $REPLY.SR would otherwise empty the
        // file under test. It still joins names, since it is a file the reply must not replace.
        if (!fs::exists(box.host("SR$REPLY") + "/" + name)) box.write(("SR$REPLY/" + name).c_str(), "");
        names.push_back(name);
    }
    Config config;
    str_copy(config.mail_readers_name, "SPEED");
    str_copy(config.quote_string, ">");
    const char* argv[] = {"ktamro"};
    static Reading reading;
    reading = Reading{};
    int status = run_readers(config, "C:\\SR", 1, argv, reading);
    check_terminated(reading);
    if (status != -1) {
        expect(status == 1, "the run ended with a status other than 1");
        return;
    }
    std::string_view reply(reading.files.reply);
    const std::string_view dir = "\\SR$REPLY\\";
    // The directory has 10 characters and NNN.rep has 7, so \SR$REPLY\001.rep passes with 17. The
    // length is compared first, which makes the cutting of digits and file below valid.
    bool shaped = reply.size() == dir.size() + 7 && reply.substr(0, dir.size()) == dir && ends_with(reply, ".rep");
    expect(shaped, "reply file name not of the form \\SR$REPLY\\NNN.rep");
    if (shaped) {
        std::string digits(reply.substr(dir.size(), 3));
        expect(digits.find_first_not_of("0123456789") == std::string::npos && digits != "000", "bad reply number");
        // A new reply never replaces a file that is there.
        std::string file(reply.substr(dir.size()));
        // DOS names ignore case, so a 007.REP already in the folder rules out 007.rep.
        for (const std::string& n : names)
            expect_that(strcasecmp(n.c_str(), file.c_str()) != 0, [&] { return "the new reply file " + file + " exists already"; });
    }
    const Message& m = reading.message;
    expect_most(m.date, 8, "date");
    expect_name(m.sender, 26, "sender");
    expect_name(m.recipient, 26, "recipient");
    check_message(reading);
}

void run_bw(const uint8_t* data, size_t size) {
    if (size == 0) return;
    struct Ext {
        const char* ext;
        bool found;  // whether the search reaches the file
    };
    // Three bits choose the row, so there must be eight. The search is expected to reach the
    // numbers 001 to 999 only; 000, BAK and the one-digit 1 are there to be passed over.
    static const Ext exts[] = {{"001", true},  {"002", true},  {"010", true},  {"099", true},
                               {"999", true},  {"000", false}, {"BAK", false}, {"1", false}};
    const bool search = data[0] & 1;
    const Ext& e = exts[(data[0] >> 1) & 7];
    std::string name = std::string("BW/WORK/REPLY/1.") + e.ext;
    std::string dos = std::string("C:\\BW\\WORK\\REPLY\\1.") + e.ext;

    Sandbox box("bw", "BW/WORK", {"BW/WORK/REPLY"});
    box.write(name.c_str(), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    Config config;
    str_copy(config.mail_readers_name, "BLUE WAVE");
    str_copy(config.quote_string, "::");
    const char* argv[] = {"ktamro", dos.c_str()};
    static Reading reading;
    reading = Reading{};
    // C:\BW is the parent of the current directory, as at start-up.
    int status = run_readers(config, "C:\\BW", search ? 1 : 2, argv, reading);
    check_terminated(reading);
    // A file named on the command line is read whatever its extension. Byte 0 = 0x0A names 1.000
    // and must succeed; 0x0B searches with the same file and must end the run.
    const bool reachable = !search || e.found;
    expect((status == -1) == reachable, reachable ? "the run ended on a readable reply file"
                                                  : "the search read a file it should not reach");
    if (status != -1) return;
    const Message& m = reading.message;
    expect(strcasecmp(reading.files.message, dos.c_str()) == 0, "the message file is not the reply file");
    expect(std::strcmp(reading.files.reply, reading.files.message) == 0, "the reply does not go over the file read");
    expect(m.has_reader_line, "no header line of the reader's own");
    expect_most(m.reader_line, 80, "reader_line");
    expect(std::strchr(m.reader_line, '\n') == nullptr, "line feed in the reader's line");
    // The configuration holds "::", so a ">" here cannot have come from it.
    expect(std::strcmp(m.quote_string, ">") == 0, "the quote string is not \">\"");
    expect_most(m.date, 8, "date");
    check_message(reading);
}

void run_mm(const uint8_t* data, size_t size) {
    Sandbox box("mm", "MM/UP", {"MM/WORK"});
    box.write("MM/WORK/tmp00001.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const char* file = "C:\\MM\\WORK\\tmp00001.txt";
    // The kind of heading is determined separately from the reader's run, to be held against the
    // fields it fills in.
    const MmQuoteHead head = mm_file_quote_head(file);
    static Reading reading;
    reading = Reading{};
    int status = run_status([&] {
        Result<Reading> r = multimail(file);
        // The value is taken over before the failure is looked at, so the termination check sees
        // what was read in either case.
        reading = r.value;
        if (!r.ok()) end_with(r.failure);
    });
    check_terminated(reading);
    expect(status == -1, "the run ended on a readable quote file");
    if (status != -1) return;
    const Message& m = reading.message;
    expect(std::strcmp(reading.files.reply, file) == 0 && std::strcmp(reading.files.message, file) == 0,
           "the paths are not the file");
    expect(std::strcmp(m.quote_string, ">") == 0, "the quote string is not \">\"");
    expect_most(m.sender_initials, 3, "sender_initials");
    for (const char* s : {m.date, m.sender, m.recipient}) {
        expect(std::strchr(s, '\n') == nullptr, "a line feed in a header field");
        expect_name(s, 79, "a header field");
        // Without a heading there is no source for the date and the names, so all three must stay
        // empty.
        if (head == MmQuoteHead::None) expect(s[0] == '\0', "a field without a QuoteHead");
    }
    // Unquoting may only take characters away, so the input's size bounds the text.
    expect(std::strlen(m.text) <= size, "the text grew while it was unquoted");
    check_text_formats(reading);
}

// The extern declarations in targets.h give this table and its count external linkage; a const at
// namespace scope would otherwise be visible in this source file only.
const Target kTargets[] = {
    {"config", run_config}, {"mr", run_mr},         {"slmr", run_slmr}, {"speed", run_speed},   {"bw", run_bw},
    {"mm", run_mm},         {"writer", run_writer}, {"keys", run_keys}, {"cmdline", run_cmdline},
    {"email", run_email},   {"unframe", run_unframe},
};
// Derived from the table, so a new row is counted without a change here.
const size_t kTargetCount = sizeof kTargets / sizeof kTargets[0];

}  // namespace fuzz
