// The fuzz targets: each writes its input into the files a reader leaves behind, in a fresh
// tree that is drive C:, runs the real parser on them and checks what must hold afterwards.
#include "targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "compose/filerep.h"
#include "compose/textframe.h"
#include "core/utf8.h"
#include "driver/dispatch.h"
#include "driver/email_reply.h"
#include "driver/ktamro.h"
#include "core/state.h"
#include "driver/reset.h"
#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dospath.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "readers/email.h"
#include "readers/mm.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

FailureHandler failure_handler = nullptr;

void fail(const std::string& what) {
    if (failure_handler) {
        failure_handler(what.c_str());
        return;
    }
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

void expect(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

// ---------------------------------------------------------------------------------------
// The sandbox: one directory per process, emptied for every input.

char sandbox_root[4096];

void remove_sandbox() {
    std::error_code ec;
    if (sandbox_root[0] != '\0') fs::remove_all(sandbox_root, ec);
}

// tmpfs when there is one: the writer syncs every reply it writes.
const char* sandbox() {
    if (sandbox_root[0] == '\0') {
        std::string base = "/tmp";
        if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
        else if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        std::string tmpl = base + "/ktamro-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data()) || tmpl.size() >= sizeof sandbox_root) {
            std::perror("ktamro fuzz: mkdtemp");
            std::abort();
        }
        std::memcpy(sandbox_root, tmpl.c_str(), tmpl.size() + 1);
        std::atexit(remove_sandbox);
    }
    return sandbox_root;
}

// A fresh drive C: (the folders `dirs` in it), its folder `cwd` the current directory, and a
// fresh program state with two Enter keys for any key wait. The current directory and the
// drive variable are put back at the end, so a test process can replay inputs safely.
class Sandbox {
public:
    Sandbox(const char* cwd, std::initializer_list<const char*> dirs) : display_(keys_from_bytes("\r\r", 2)) {
        root_ = fs::path(sandbox()) / "c";
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::create_directories(root_ / cwd);
        for (const char* d : dirs) fs::create_directories(root_ / d);
        old_cwd_ = fs::current_path(ec);
        if (const char* env = std::getenv("KTAMRO_DRIVE_C")) {
            had_env_ = true;
            old_env_ = env;
        }
        setenv("KTAMRO_DRIVE_C", root_.c_str(), 1);
        fs::current_path(root_ / cwd);

        reset_for_new_run();
        set_display(&display_);
    }
    ~Sandbox() {
        set_display(nullptr);
        take_stderr_reports();
        take_stdout_reports();
        std::error_code ec;
        if (!old_cwd_.empty()) fs::current_path(old_cwd_, ec);
        if (had_env_) setenv("KTAMRO_DRIVE_C", old_env_.c_str(), 1);
        else unsetenv("KTAMRO_DRIVE_C");
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    fs::path host(const char* rel) const { return root_ / rel; }
    void write(const char* rel, std::string_view bytes) const {
        std::ofstream(root_ / rel, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    ScriptDisplay display_;
    fs::path root_;
    fs::path old_cwd_;
    bool had_env_ = false;
    std::string old_env_;
};

// The input split at the byte 0xFF: parts[i] is absent when fewer separators occur.
struct Parts {
    std::vector<std::string_view> parts;
    bool has(size_t i) const { return i < parts.size(); }
    std::string_view at(size_t i) const { return has(i) ? parts[i] : std::string_view{}; }
};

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
    try {
        f();
    } catch (const RunEnd& e) {
        return e.status;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Invariants.

#define KT_FIELD(f) {#f, kt.f, sizeof kt.f}

// Every text variable is zero-terminated inside its array.
void check_terminated() {
    struct Field {
        const char* name;
        const char* data;
        size_t size;
    };
    const Field fields[] = {
        KT_FIELD(cmdfile),   KT_FIELD(mailreaders_name), KT_FIELD(work_directory), KT_FIELD(MailEditor),
        KT_FIELD(MailReader), KT_FIELD(config_file),    KT_FIELD(Taglines),       KT_FIELD(qstring),
        KT_FIELD(shade),     KT_FIELD(cfg_buff),         KT_FIELD(work_temp),      KT_FIELD(work_path),
        KT_FIELD(reply),     KT_FIELD(mrconfig),         KT_FIELD(original),       KT_FIELD(msg_date),
        KT_FIELD(addressor), KT_FIELD(addressee),        KT_FIELD(finitials),      KT_FIELD(tinitials),
        KT_FIELD(msg_text),  KT_FIELD(tempbuff),         KT_FIELD(buffer),         KT_FIELD(msg_buff),
        KT_FIELD(mail_buff), KT_FIELD(mrbuff),
    };
    for (const Field& f : fields)
        expect(std::memchr(f.data, '\0', f.size) != nullptr, std::string(f.name) + " is not terminated");
}

#undef KT_FIELD

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void expect_most(const char* s, size_t most, const char* name) {
    expect(std::strlen(s) <= most, std::string(name) + " holds more than " + std::to_string(most) + " characters");
}

// A name as a reader's header gives it: at most `most` characters, no trailing blank.
void expect_name(const char* s, size_t most, const char* name) {
    expect_most(s, most, name);
    size_t n = std::strlen(s);
    expect(n == 0 || s[n - 1] != ' ', std::string(name) + " ends with a blank");
}

// Checks each body line the formatter yields: W characters, W + 1 only when the quote prefix
// can grow the line (a marker shorter than the prefix), never a line feed or a zero byte.
class CheckingSink : public BodySink {
public:
    CheckingSink(int width, int most) : width_(width), most_(most) {}
    void line(const char* text, int rows) override {
        int n = static_cast<int>(std::strlen(text));
        expect(n >= width_ && n <= most_, "body line of " + std::to_string(n) + " characters for width " +
                                              std::to_string(width_));
        expect(std::memchr(text, '\n', static_cast<size_t>(n)) == nullptr, "line feed inside a body line");
        lines.emplace_back(text);
        rows_.push_back(rows);
    }
    std::vector<std::string> lines;
    const std::vector<int>& rows() const { return rows_; }

private:
    int width_;
    int most_;
    std::vector<int> rows_;
};

// The widest body line the formatter may yield for the current initials and quote string.
int widest_line(int width) {
    size_t nlen = std::strlen(kt.tinitials);
    size_t ilen = nlen < 2 ? nlen : 2;
    return nlen + std::strlen(kt.qstring) < ilen + 1 ? width + 1 : width;
}

// The text as text mode reads it and its line count; then the formatter must take the text
// as the writer would.
void check_text_formats() {
    check_terminated();
    const char* text = kt.msg_text;
    expect(std::strchr(text, '\r') == nullptr, "carriage return in msg_text");
    expect(std::strchr(text, '\x1A') == nullptr, "Ctrl-Z in msg_text");
    int feeds = 0;
    for (const char* p = text; *p; ++p) feeds += *p == '\n';
    expect(kt.max_lines == (feeds ? feeds + 1 : 0),
           "max_lines " + std::to_string(kt.max_lines) + " for " + std::to_string(feeds) + " line feeds");
    expect_most(kt.tinitials, 2, "tinitials");
    size_t len = std::strlen(text);
    CheckingSink sink(71, widest_line(71));
    format_body(kt.msg_text, 71, kt.max_lines, QuoteRule{kt.tinitials, kt.qstring}, sink);
    expect(sink.lines.size() <= len, "more body lines than characters");
    expect(std::strlen(kt.msg_text) <= len, "the formatter lengthened the text");
    check_terminated();
}

// What every DOS adapter leaves when it returns: the checks above, and the strip prefix made
// of at most two initials and the quote string.
void check_message() {
    expect(ends_with(kt.finitials, kt.qstring), "finitials does not end with qstring");
    expect(std::strlen(kt.finitials) <= 2 + std::strlen(kt.qstring), "finitials holds more than two initials");
    check_text_formats();
}

// ---------------------------------------------------------------------------------------
// The configuration loader.

// A configuration value: found in the text, one line (a leading line feed aside), upper case
// but for the text's last character.
void check_value(const char* value, const char* name) {
    std::string_view text(kt.cfg_buff, static_cast<size_t>(kt.length));
    std::string_view v(value);
    expect(text.find(v) != std::string_view::npos, std::string(name) + " is not taken from the text");
    if (v.size() > 1) expect(v.find('\n', 1) == std::string_view::npos, std::string(name) + " runs over a line feed");
    for (size_t i = 0; i + 1 < v.size(); ++i)
        expect(v[i] < 'a' || v[i] > 'z', std::string(name) + " is not upper-cased");
}

// Whether a key the run uses has a value longer than its variable, which ends the run.
bool used_value_too_long() {
    const struct {
        const char* key;
        size_t cap;
    } used[] = {
        {"[MAIL READERS NAME]", sizeof kt.mailreaders_name - 1},
        {"[WORK DIRECTORY]", sizeof kt.work_directory - 1},
        {"[MAIL EDITOR]", sizeof kt.MailEditor - 1},
        {"[CONFIGURATION FILE]", sizeof kt.config_file - 1},
        {"[QUOTE STRING]", sizeof kt.qstring - 1},
    };
    const size_t len = static_cast<size_t>(kt.length);
    for (const auto& u : used) {
        const char* hit = std::strstr(kt.cfg_buff, u.key);
        if (!hit) continue;
        size_t start = static_cast<size_t>(hit - kt.cfg_buff) + std::strlen(u.key) + 1;
        if (start >= len) continue;
        size_t end = start + 1;
        while (end < len && kt.cfg_buff[end] != '\n') ++end;
        if (end - start > u.cap) return true;
    }
    return false;
}

}  // namespace

void set_failure_handler(FailureHandler handler) { failure_handler = handler; }

void run_config(const uint8_t* data, size_t size) {
    Sandbox box("MAIL/WORK", {});
    box.write("MAIL/KTAMRO.CFG", std::string_view(reinterpret_cast<const char*>(data), size));
    const char* argv[] = {"ktamro"};
    char curr_path[80] = {};
    char qconfig[80] = {};
    int status = run_status([&] { start_up(1, argv, curr_path, qconfig); });
    check_terminated();
    expect(kt.length >= 0 && kt.length <= 240, "length out of range");
    expect(kt.cfg_buff[kt.length] == '\0', "cfg_buff not terminated after its text");
    expect(std::strcmp(qconfig, "C:\\MAIL\\KTAMRO.CFG") == 0, "the parent's KTAMRO.CFG was not read");
    bool has_work = std::strstr(kt.cfg_buff, "[WORK DIRECTORY]") != nullptr;
    bool too_long = used_value_too_long();
    if (status != -1) {
        expect(status == 1 && (!has_work || too_long), "the run ended although the configuration is sound");
        return;
    }
    expect(has_work, "a configuration without [WORK DIRECTORY] was accepted");
    expect(!too_long, "a used value longer than its variable was accepted");
    check_value(kt.mailreaders_name, "mailreaders_name");
    check_value(kt.work_directory, "work_directory");
    check_value(kt.MailEditor, "MailEditor");
    check_value(kt.MailReader, "MailReader");
    check_value(kt.config_file, "config_file");
    check_value(kt.Taglines, "Taglines");
    check_value(kt.qstring, "qstring");
}

void run_mr(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const bool megaread = data[0] & 1;
    size_t qlen = (data[0] >> 1) & 3;
    if (qlen > size - 1) qlen = size - 1;
    std::string_view file(reinterpret_cast<const char*>(data) + 1 + qlen, size - 1 - qlen);

    Sandbox box(megaread ? "MR" : "WORK", {});
    box.write(megaread ? "MR/refer.txt" : "WORK/MESSAGE.TXT", file);
    str_copy_n(kt.qstring, reinterpret_cast<const char*>(data) + 1, qlen);
    str_copy(kt.mailreaders_name, megaread ? "MEGAREAD" : "DEFAULT");
    str_copy(kt.work_directory, "C:\\MR");
    const char* argv_mr[] = {"ktamro", "X"};
    const char* argv_default[] = {"ktamro", "MESSAGE.TXT", "REPLY.TXT"};
    char curr_path[80] = {};
    int status = run_status([&] {
        dos_getcwd(curr_path, sizeof curr_path);
        if (megaread) run_adapters(curr_path, 2, argv_mr);
        else run_adapters(curr_path, 3, argv_default);
    });
    check_terminated();
    // The message file is there and readable: nothing may end the run.
    expect(status == -1, "the message reader ended the run on a readable file");
    if (status != -1) return;
    expect_most(kt.msg_date, megaread ? 10 : 8, "msg_date");
    expect_name(kt.addressor, 26, "addressor");
    expect_name(kt.addressee, 25, "addressee");
    expect(kt.addressor[0] != ' ' && kt.addressee[0] != ' ', "a name begins with a blank");
    check_message();
}

void run_slmr(const uint8_t* data, size_t size) {
    Parts p = split(data, size, 3);
    Sandbox box("SLMR", {});
    box.write("SLMR/SLMR.CFG", p.at(0));
    // The reply file stands in for a quoted file that is not there.
    if (!p.at(1).empty()) box.write("SLMR/QUOTE.TXT", p.at(1));
    if (p.has(2)) box.write("SLMR/REPLY.TXT", p.at(2));
    str_copy(kt.mailreaders_name, "SLMR");
    str_copy(kt.config_file, "C:\\SLMR\\SLMR.CFG");
    str_copy(kt.qstring, ">");
    const char* argv[] = {"ktamro"};
    char curr_path[80] = {};
    int status = run_status([&] {
        dos_getcwd(curr_path, sizeof curr_path);
        run_adapters(curr_path, 1, argv);
    });
    check_terminated();
    if (status != -1) {
        expect(status == 1, "the run ended with a status other than 1");
        return;
    }
    expect_most(kt.original, 12, "original");
    expect_name(kt.reply, 12, "reply");
    expect(kt.reply[0] != '\0', "an empty reply file name was accepted");
    expect(std::string(kt.work_path) == std::string("C:\\SLMR\\") + kt.reply, "work_path is not the reply file");
    expect(std::string(kt.work_temp) == std::string("C:\\SLMR\\") + kt.original ||
               std::strcmp(kt.work_temp, kt.work_path) == 0,
           "work_temp is neither the quoted file nor the reply file");
    expect_name(kt.msg_date, 8, "msg_date");
    expect_name(kt.addressor, 25, "addressor");
    expect_name(kt.addressee, 25, "addressee");
    size_t len = std::strlen(kt.msg_text);
    for (size_t i = len; i < sizeof kt.msg_text; ++i)
        if (kt.msg_text[i] != '\0') {
            fail("msg_text is not zero after its end");
            break;
        }
    check_message();
}

void run_speed(const uint8_t* data, size_t size) {
    Parts p = split(data, size, 3);
    Sandbox box("SR/WORK", {"SR$REPLY"});
    box.write("SR$REPLY/$REPLY.SR", p.at(0));
    if (p.has(1)) box.write("SR/SET1.SR", p.at(1));
    // Files already in SR$REPLY: one name a line, plain names only.
    std::vector<std::string> names;
    std::string_view list = p.at(2);
    while (!list.empty() && names.size() < 8) {
        size_t end = list.find('\n');
        std::string name(list.substr(0, end));
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (name.empty() || name.size() > 40 || name[0] == '.' || name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        if (!fs::exists(box.host("SR$REPLY") / name)) box.write(("SR$REPLY/" + name).c_str(), "");
        names.push_back(name);
    }
    str_copy(kt.mailreaders_name, "SPEED");
    str_copy(kt.qstring, ">");
    const char* argv[] = {"ktamro"};
    char curr_path[80] = {};
    int status = run_status([&] {
        dos_getcwd(curr_path, sizeof curr_path);
        run_adapters(curr_path, 1, argv);
    });
    check_terminated();
    if (status != -1) {
        expect(status == 1, "the run ended with a status other than 1");
        return;
    }
    expect(std::strcmp(kt.work_path, kt.work_directory) == 0, "work_path is not work_directory");
    std::string_view reply(kt.work_path);
    const std::string_view dir = "\\SR$REPLY\\";
    bool shaped = reply.size() == dir.size() + 7 && reply.substr(0, dir.size()) == dir && ends_with(reply, ".rep");
    expect(shaped, "reply file name not of the form \\SR$REPLY\\NNN.rep");
    if (shaped) {
        std::string digits(reply.substr(dir.size(), 3));
        expect(digits.find_first_not_of("0123456789") == std::string::npos && digits != "000", "bad reply number");
        // A new reply never replaces a file that is there.
        std::string file(reply.substr(dir.size()));
        for (const std::string& n : names)
            expect(strcasecmp(n.c_str(), file.c_str()) != 0, "the new reply file " + file + " exists already");
    }
    expect_most(kt.msg_date, 8, "msg_date");
    expect_name(kt.addressor, 26, "addressor");
    expect_name(kt.addressee, 26, "addressee");
    check_message();
}

void run_bw(const uint8_t* data, size_t size) {
    if (size == 0) return;
    struct Ext {
        const char* ext;
        bool found;  // whether the search reaches the file
    };
    static const Ext exts[] = {{"001", true},  {"002", true},  {"010", true},  {"099", true},
                               {"999", true},  {"000", false}, {"BAK", false}, {"1", false}};
    const bool search = data[0] & 1;
    const Ext& e = exts[(data[0] >> 1) & 7];
    std::string name = std::string("BW/WORK/REPLY/1.") + e.ext;
    std::string dos = std::string("C:\\BW\\WORK\\REPLY\\1.") + e.ext;

    Sandbox box("BW/WORK", {"BW/WORK/REPLY"});
    box.write(name.c_str(), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    str_copy(kt.mailreaders_name, "BLUE WAVE");
    str_copy(kt.qstring, "::");
    const char* argv[] = {"ktamro", dos.c_str()};
    char curr_path[80] = {};
    int status = run_status([&] {
        dos_getcwd(curr_path, sizeof curr_path);
        str_copy(kt.work_path, "C:\\BW");  // the parent of the current directory, as at start-up
        run_adapters(curr_path, search ? 1 : 2, argv);
    });
    check_terminated();
    const bool reachable = !search || e.found;
    expect((status == -1) == reachable, reachable ? "the run ended on a readable reply file"
                                                  : "the search read a file it should not reach");
    if (status != -1) return;
    expect(strcasecmp(kt.work_temp, dos.c_str()) == 0, "work_temp is not the reply file");
    expect(std::strcmp(kt.work_path, kt.work_temp) == 0, "work_path is not work_temp");
    expect_most(kt.tempbuff, 80, "tempbuff");
    expect(std::strchr(kt.tempbuff, '\n') == nullptr, "line feed in tempbuff");
    expect(std::strncmp(kt.buffer, kt.tempbuff, std::strlen(kt.tempbuff)) == 0, "tempbuff is not the first line");
    expect(std::strcmp(kt.qstring, ">") == 0, "qstring is not \">\"");
    expect_most(kt.msg_date, 8, "msg_date");
    check_message();
}

void run_mm(const uint8_t* data, size_t size) {
    Sandbox box("MM/UP", {"MM/WORK"});
    box.write("MM/WORK/tmp00001.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const char* file = "C:\\MM\\WORK\\tmp00001.txt";
    const MmQuoteHead head = mm_file_quote_head(file);
    int status = run_status([&] { multimail(file); });
    check_terminated();
    expect(status == -1, "the run ended on a readable quote file");
    if (status != -1) return;
    expect(std::strcmp(kt.work_path, file) == 0 && std::strcmp(kt.work_temp, file) == 0, "the paths are not the file");
    expect(std::strcmp(kt.qstring, ">") == 0, "qstring is not \">\"");
    expect_most(kt.finitials, 3, "finitials");
    for (const char* s : {kt.msg_date, kt.addressor, kt.addressee}) {
        expect(std::strchr(s, '\n') == nullptr, "a line feed in a header field");
        expect_name(s, 79, "a header field");
        if (head == MmQuoteHead::None) expect(s[0] == '\0', "a field without a QuoteHead");
    }
    expect(std::strlen(kt.msg_text) <= std::strlen(kt.buffer), "the text grew while it was unquoted");
    check_text_formats();
}

void run_writer(const uint8_t* data, size_t size) {
    if (size < 4) return;
    const int border = data[0] % kFrameStyles;
    const FrameStyle frame = static_cast<FrameStyle>(border);
    const bool paper = frame == FrameStyle::ComputerPaper, windows = frame == FrameStyle::Windows;
    const bool line_frame = !paper && !windows;
    const int shadetype = data[1] % kShadowStyles;
    size_t nlen = data[2] & 7;
    size_t qlen = (data[2] >> 4) & 7;
    if (qlen > 4) qlen = 4;
    const bool blue_wave = data[3] & 1;
    size_t pos = 4;
    auto take = [&](size_t n) {
        n = n < size - pos ? n : size - pos;
        const char* at = reinterpret_cast<const char*>(data) + pos;
        pos += n;
        return std::string_view(at, n);
    };

    Sandbox box("OUT", {});
    std::string_view ini = take(nlen);
    std::string_view quote = take(qlen);
    std::string_view text = take(size - pos);
    str_copy_n(kt.tinitials, ini.data(), ini.size());
    str_copy_n(kt.qstring, quote.data(), quote.size());
    str_copy_n(kt.msg_text, text.data(), text.size());
    str_copy(kt.shade, shadow_pair(static_cast<ShadowStyle>(shadetype)));
    str_copy(kt.tempbuff, "On 01-15-93 12:34pm JOHN DOE Wrote To JANE ROE");
    str_copy(kt.msg_date, "04-23-96");
    str_copy(kt.addressor, "Dale Brook");
    str_copy(kt.addressee, "Nora Whitfield");
    int feeds = 0;
    for (const char* p = kt.msg_text; *p; ++p) feeds += *p == '\n';
    kt.max_lines = feeds ? feeds + 1 : 0;

    const int width = paper ? 65 : windows ? 70 : 71;
    const size_t len = std::strlen(kt.msg_text);
    // The lines the writer must frame, from a run of the formatter on a copy of the text.
    std::vector<char> copy(kt.msg_text, kt.msg_text + len + 1);
    const QuoteRule rule{kt.tinitials, kt.qstring};
    CheckingSink sink(width, widest_line(width));
    const int read = format_body(copy.data(), width, kt.max_lines, rule, sink);
    expect(sink.lines.size() <= len, "more body lines than characters");

    // The header as the driver builds it: Blue Wave's own first line instead of the sentence.
    const ReplyHeader header{kt.msg_date, kt.addressor, kt.addressee, blue_wave ? kt.tempbuff : nullptr};
    int written_read = -1;
    int status = run_status([&] {
        written_read = writefile(kt.msg_text, "C:\\OUT\\REPLY.TXT", frame, kt.shade, kt.max_lines, header, rule);
    });
    check_terminated();
    expect(status == -1, "the writer ended the run");
    if (status != -1) return;
    expect(std::memcmp(kt.msg_text, copy.data(), std::strlen(copy.data()) + 1) == 0,
           "the writer left the text other than the formatter did");
    expect(written_read == read, "the writer's read position is not the formatter's");

    // Nothing but the reply is left in the folder (no temporary file).
    size_t entries = static_cast<size_t>(std::distance(fs::directory_iterator(box.host("OUT")), fs::directory_iterator()));
    expect(entries == 1, "the reply folder holds more than the reply");

    std::ifstream in(box.host("OUT/REPLY.TXT"), std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    expect(ends_with(file, "\r\n"), "the reply does not end with a line end");
    std::vector<std::string> lines;
    for (size_t at = 0; at < file.size();) {
        size_t end = file.find("\r\n", at);
        if (end == std::string::npos) end = file.size();
        lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }

    const char s1 = kt.shade[0], s2 = kt.shade[1];
    const bool no_shadow = s1 == ' ' && s2 == ' ';
    std::vector<std::string> want;
    want.push_back(blue_wave ? std::string(kt.tempbuff)
                             : std::string("On 04-23-96 Dale Brook wrote to Nora Whitfield"));
    static const char* const sides[6][2] = {{"\xBA", "\xBA"}, {"\xB3", "\xB3"}, {"\xBA", "\xBA"},
                                            {"\xB3", "\xB3"}, {"\xB3o\xB3", "\xB3o\xB3"}, {"\xBA", ""}};
    for (size_t i = 0; i < sink.lines.size(); ++i) {
        std::string right = windows ? (sink.rows()[i] == 10 ? "\xB2" : "\xB0") : sides[border][1];
        want.push_back(sides[border][0] + sink.lines[i] + right + s1);
    }
    // Lengths of the top edge, the closing blank line, the bottom edge and the shadow row.
    const size_t top = paper ? 71 : windows ? 72 : 73;
    const size_t shadow_row = paper ? 72 : windows && s1 == ' ' ? 0 : 73;
    const size_t bottom = line_frame ? size_t{73} + !no_shadow : top + 1;
    size_t expected = 1 + 1 + sink.lines.size() + line_frame + 1 + 1;
    expect(lines.size() == expected,
           "reply of " + std::to_string(lines.size()) + " lines, " + std::to_string(expected) + " expected");
    if (lines.size() != expected) return;
    expect(lines[0] == want[0], "header line");
    expect(lines[1].size() == top, "top edge of " + std::to_string(lines[1].size()) + " characters");
    for (size_t i = 0; i < sink.lines.size(); ++i)
        expect(lines[2 + i] == want[1 + i], "body line " + std::to_string(i + 1) + " is not the formatted line");
    size_t at = 2 + sink.lines.size();
    if (line_frame) {
        expect(lines[at].size() == size_t{73} + !no_shadow, "closing line of " + std::to_string(lines[at].size()));
        ++at;
    }
    expect(lines[at].size() == bottom, "bottom edge of " + std::to_string(lines[at].size()) + " characters");
    expect(lines[at + 1].size() == shadow_row, "shadow row of " + std::to_string(lines[at + 1].size()));
    if (paper) expect(lines[at + 1] == std::string(72, s2), "shadow row characters");
    else if (shadow_row) expect(lines[at + 1] == "  " + std::string(71, s2), "shadow row characters");
}

namespace {

class StringSink : public ByteSink {
public:
    void write(const char* bytes, size_t n) override { out.append(bytes, n); }
    std::string out;
};

bool within(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// The parts of a draft: views into it, in their places; a quote that fits its buffer.
void check_draft(std::string_view draft, const EmailDraft& d, const char* quote, size_t cap) {
    expect(within(d.headers, draft) && within(d.lead, draft) && within(d.attribution, draft) && within(d.tail, draft),
           "a part of the draft lies outside it");
    expect(draft.substr(0, d.headers.size()) == d.headers, "the header block is not the draft's front");
    expect(draft.substr(d.headers.size(), d.lead.size()) == d.lead, "the lead does not follow the header block");
    expect(draft.size() >= d.tail.size() && draft.substr(draft.size() - d.tail.size()) == d.tail,
           "the tail is not the draft's end");
    expect(d.quote_len < cap && std::strlen(quote) == d.quote_len, "the quote's length is wrong");
    expect((d.kind == DraftKind::Reply) == (d.quote_len > 0), "a reply without a quote, or a quote with nothing to frame");
    expect(std::strlen(d.said.date) == 0 || std::strlen(d.said.date) == 8, "a date that is not MM-DD-YY");
    expect(d.quote_len == 0 || (quote[0] != '\n' && quote[d.quote_len - 1] != '\n'), "empty lines at an end of the quote");
}

// The display columns of one line of UTF-8; -1 when it holds a control character.
int clean_columns(std::string_view line) {
    int cols = 0;
    for (size_t at = 0; at < line.size();) {
        const Utf8Char c = utf8_decode(line.substr(at));
        if (is_control_char(c.cp)) return -1;
        cols += display_width(c.cp);
        at += c.len;
    }
    return cols;
}

// The frame K-Tamro wrote (from its top edge to the empty line for the answer): no trailing
// blank, no control character, within 78 columns, and a straight right border: every line
// ends where the top edge ends, or one further with the shadow beside it.
void check_frame(std::string_view frame, bool utf8) {
    int top = -1;
    for (size_t at = 0; at < frame.size();) {
        size_t lf = frame.find('\n', at);
        expect(lf != std::string_view::npos, "a frame line without its LF");
        if (lf == std::string_view::npos) return;
        const std::string_view line = frame.substr(at, lf - at);
        at = lf + 1;
        expect(line.empty() || line.back() != ' ', "a trailing blank in the frame");
        if (!utf8) continue;
        const int cols = clean_columns(line);
        expect(cols >= 0 && cols <= 78, "a frame line with a control character or over 78 columns");
        if (top < 0) top = cols;
        else if (!line.empty()) expect(cols == top || cols == top + 1, "the right border is not straight");
    }
}

}  // namespace

void run_email(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const Styles styles{static_cast<FrameStyle>(data[0] % kFrameStyles), static_cast<ShadowStyle>(data[1] % kShadowStyles)};
    const Charset cs = data[2] & 1 ? Charset::Utf8 : Charset::Cp437;
    const std::string draft(reinterpret_cast<const char*>(data) + 3, size - 3);
    char quote[6001];
    const EmailDraft d = read_email_draft(draft, "Nora Whitfield", quote);
    check_draft(draft, d, quote, sizeof quote);
    if (d.kind != DraftKind::Reply) return;

    const EmailReply reply = email_reply(d, quote);
    const std::string lead(reply.lead);
    expect(lead == std::string(d.headers) + std::string(d.lead), "the reply's lead is not the header block and lead");
    StringSink sink;
    write_email_reply(reply, styles, cs, sink);
    const std::string& out = sink.out;
    expect(out.compare(0, lead.size(), lead) == 0, "the reply does not start with the lead");
    expect(out.size() >= lead.size() + d.tail.size() &&
               out.compare(out.size() - d.tail.size(), d.tail.size(), d.tail) == 0,
           "the reply does not end with the tail");
    StringSink said;
    write_sentence(reply.sentence, cs, said);
    expect(out.compare(lead.size(), said.out.size(), said.out) == 0, "the sentence does not follow the lead");
    const size_t frame_at = lead.size() + said.out.size();
    check_frame(std::string_view(out).substr(frame_at, out.size() - d.tail.size() - frame_at), cs == Charset::Utf8);
}

const Target kTargets[] = {
    {"config", run_config}, {"mr", run_mr}, {"slmr", run_slmr},
    {"speed", run_speed},   {"bw", run_bw}, {"mm", run_mm}, {"writer", run_writer},
    {"email", run_email},
};
const size_t kTargetCount = sizeof kTargets / sizeof kTargets[0];

}  // namespace fuzz
