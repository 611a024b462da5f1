// SPDX-License-Identifier: MIT
// The fuzz targets of what comes from the user: terminal bytes through the key decoder, and
// the editor's command line through its mapping to a /bin/sh command line.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "checks.h"
#include "platform/command.h"
#include "platform/dospath.h"
#include "platform/key_decoder.h"
#include "targets.h"

namespace fuzz {

namespace {

// ---------------------------------------------------------------------------------------
// Keys.

// Alt with a letter: the scan codes of the PC keyboard's three letter rows.
bool alt_letter_scan(uint8_t scan) {
    return (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50);
}

// A key the decoder may give: a character with no scan code (never one the control keys
// own), one of the control keys, or an extended key of the PC keyboard.
bool known_key(const BiosKey& k) {
    if (k.ch != 0) {
        if (k.scan == 0) return std::strchr("\x03\x08\x09\x0A\x0D\x1B\x7F", k.ch) == nullptr;
        return (k.scan == 28 && k.ch == 13) || (k.scan == 1 && k.ch == 27) || (k.scan == 14 && k.ch == 8) ||
               (k.scan == 15 && k.ch == 9);
    }
    static const uint8_t named[] = {15, 24, 26, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
    for (uint8_t s : named)
        if (k.scan == s) return true;
    return alt_letter_scan(k.scan) || (k.scan >= 59 && k.scan <= 68) || (k.scan >= 120 && k.scan <= 129);
}

bool same_key(const BiosKey& a, const BiosKey& b) { return a.scan == b.scan && a.ch == b.ch; }

// ---------------------------------------------------------------------------------------
// The command line.

// A drive C: with programs on PATH (one of its folders with a quote in its name), programs
// and a file on the drive, and a PATH that names the two program folders for the input.
class CommandDrive {
public:
    CommandDrive() : box_("cmdline", "WORK", {"bin", "o'bin", "TOOLS", "MAIL"}) {
        make_files();
        if (const char* p = std::getenv("PATH")) {
            had_path_ = true;
            old_path_ = p;
        }
        const std::string path = box_.host("bin") + ":" + box_.host("o'bin");
        setenv("PATH", path.c_str(), 1);
    }
    ~CommandDrive() {
        if (had_path_) setenv("PATH", old_path_.c_str(), 1);
        else unsetenv("PATH");
    }
    CommandDrive(const CommandDrive&) = delete;
    CommandDrive& operator=(const CommandDrive&) = delete;

private:
    // Made once a process: no input changes them.
    void make_files() const {
        static bool made = false;
        if (made) return;
        made = true;
        struct File {
            const char* rel;
            mode_t mode;
        };
        const File files[] = {
            {"bin/Edit.Bat", 0755}, {"bin/VIEWER.EXE", 0755}, {"bin/tool", 0755},     {"bin/plain.exe", 0644},
            {"o'bin/show.com", 0755}, {"TOOLS/Fix.Bat", 0755}, {"TOOLS/RUN.EXE", 0755}, {"MAIL/Reply.Txt", 0644},
        };
        for (const File& f : files) {
            const std::string path = box_.host(f.rel);
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, f.mode);
            if (fd >= 0) ::close(fd);
            ::chmod(path.c_str(), f.mode);
        }
    }

    Sandbox box_;
    bool had_path_ = false;
    std::string old_path_;
};

bool is_operator(std::string_view w) { return w == "<" || w == ">" || w == ">>" || w == "|"; }

bool looks_like_dos_path(std::string_view w) {
    const auto c = static_cast<unsigned char>(w.empty() ? 0 : w[0]);
    return (w.size() >= 2 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && w[1] == ':') ||
           w.find('\\') != std::string_view::npos;
}

// The words of a command line as COMMAND.COM splits it: blanks separate, and <, >, >> and |
// stand alone wherever they are.
std::vector<std::string> dos_words(const char* line) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
    };
    for (const char* p = line; *p; ++p) {
        if (*p == ' ' || *p == '\t') {
            flush();
        } else if (*p == '<' || *p == '>' || *p == '|') {
            flush();
            const bool append = p[0] == '>' && p[1] == '>';
            words.push_back(append ? ">>" : std::string(1, *p));
            if (append) ++p;
        } else {
            cur += *p;
        }
    }
    flush();
    return words;
}

// A word of the shell command line: its text after quote removal, and whether all of it was
// quoted.
struct ShellWord {
    std::string text;
    bool quoted = false;
};

// Splits a /bin/sh command line into its words. Outside single quotes only blanks, '\''
// between quoted parts and the bare words <, >, >>, | and /bin/sh may stand; anything else
// there (a $, a ;, a glob, a line feed ...) would be the shell's to read, and is a finding.
std::vector<ShellWord> shell_words(std::string_view line) {
    std::vector<ShellWord> words;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        ShellWord w;
        std::string bare;
        bool any_quote = false;
        while (at < line.size() && line[at] != ' ') {
            if (line[at] == '\'') {
                size_t end = line.find('\'', at + 1);
                if (end == std::string_view::npos) {
                    fail("an unclosed quote in the shell command line");
                    return words;
                }
                w.text.append(line.substr(at + 1, end - at - 1));
                any_quote = true;
                at = end + 1;
            } else if (line.substr(at, 2) == "\\'" && any_quote) {
                w.text += '\'';
                at += 2;
            } else {
                bare += line[at];
                w.text += line[at++];
            }
        }
        w.quoted = bare.empty();
        expect_that(w.quoted || (!any_quote && (is_operator(bare) || bare == "/bin/sh")),
                    [&] { return "characters outside quotes in the shell command line: " + bare; });
        words.push_back(w);
    }
    return words;
}

bool ends_with_ci(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && strncasecmp(s.data() + s.size() - tail.size(), tail.data(), tail.size()) == 0;
}

// Whether path is the program a word names. A word with a path in it names a file in the
// folder its host path names, by the host path's last part; a bare word one of PATH's. The
// file's name is that part, case aside, with or without one of the DOS extensions.
bool names_program(const std::string& word, std::string_view path) {
    std::string host = word;
    if (looks_like_dos_path(word) || word.find('/') != std::string::npos) {
        if (!dos_to_host(word.c_str(), host)) return false;
        const size_t slash = host.rfind('/');
        if (path.substr(0, slash + 1) != std::string_view(host).substr(0, slash + 1)) return false;
    }
    const std::string_view base = std::string_view(host).substr(host.rfind('/') + 1);
    const std::string_view name = path.substr(path.rfind('/') + 1);
    if (name.size() == base.size()) return strncasecmp(name.data(), base.data(), base.size()) == 0;
    for (std::string_view ext : {".BAT", ".EXE", ".COM"}) {
        if (name.size() == base.size() + 4 && ends_with_ci(name, ext) && strncasecmp(name.data(), base.data(), base.size()) == 0)
            return true;
        if (base.size() == name.size() + 4 && ends_with_ci(base, ext) && strncasecmp(name.data(), base.data(), name.size()) == 0)
            return true;
    }
    return false;
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Each word of the DOS line against its shell word: operators as they are, a program (the
// first word, or the first after a |, that is not a redirection's file) as the file it names
// (a batch file run by /bin/sh), any other word as written or, for a DOS path, as its host path.
void check_command(const std::vector<std::string>& dos, const std::vector<ShellWord>& sh) {
    size_t s = 0;
    bool want_program = true;
    bool want_file = false;  // after <, > or >>
    for (const std::string& w : dos) {
        if (s >= sh.size()) {
            fail("fewer shell words than DOS words");
            return;
        }
        if (is_operator(w)) {
            expect_that(!sh[s].quoted && sh[s].text == w, [&] { return "the operator " + w + " is not kept"; });
            want_program = want_program || w == "|";
            want_file = w != "|";
            ++s;
            continue;
        }
        if (want_program && !want_file) {
            const bool batch = !sh[s].quoted && sh[s].text == "/bin/sh";
            if (batch) ++s;
            if (s >= sh.size()) {
                fail("no program after /bin/sh");
                return;
            }
            const std::string& path = sh[s].text;
            expect_that(sh[s].quoted && is_regular_file(path) && names_program(w, path),
                        [&] { return "the program word " + w + " became " + path; });
            expect_that(batch == ends_with_ci(path, ".bat"), [&] { return "/bin/sh runs " + path; });
            want_program = false;
        } else {
            std::string host;
            const bool mapped = looks_like_dos_path(w) && dos_to_host(w.c_str(), host);
            expect_that(sh[s].quoted && sh[s].text == (mapped ? host : w),
                        [&] { return "the word " + w + " became " + sh[s].text; });
            want_file = false;
        }
        ++s;
    }
    expect(s == sh.size(), "more shell words than DOS words");
}

}  // namespace

void run_keys(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const uint8_t pauses = data[0];
    KeyDecoder live, batch;  // popped after every byte, and once at the end
    static std::vector<BiosKey> live_keys;
    live_keys.clear();
    bool ctrl_c = false;
    for (size_t i = 1; i < size; ++i) {
        ctrl_c = ctrl_c || data[i] == 3;
        live.add(data[i]);
        batch.add(data[i]);
        if (((pauses >> (i % 8)) & 1) && live.waiting()) {
            live.timeout();
            batch.timeout();
        }
        for (BiosKey k; live.pop(k);) live_keys.push_back(k);
    }
    live.timeout();
    batch.timeout();
    expect(!live.waiting(), "the decoder still waits after the escape delay");
    for (BiosKey k; live.pop(k);) live_keys.push_back(k);

    size_t n = 0;
    for (BiosKey k; batch.pop(k); ++n) {
        expect_that(n < live_keys.size() && same_key(k, live_keys[n]),
                    [&] { return "key " + std::to_string(n) + " depends on when the keys are taken"; });
    }
    expect(n == live_keys.size(), "the keys depend on when they are taken");
    expect(live_keys.size() < size, "more keys than bytes");
    for (const BiosKey& k : live_keys)
        expect_that(known_key(k), [&] { return "unknown key " + std::to_string(k.scan) + "/" + std::to_string(k.ch); });
    expect(batch.take_interrupt() == ctrl_c, "a Ctrl-C byte did not note an interrupt, or one was noted without it");
    live.take_interrupt();
}

void run_cmdline(const uint8_t* data, size_t size) {
    CommandDrive drive;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* line = input.c_str();  // up to a zero byte, as from KTAMRO.CFG
    const std::string shell = dos_command_line(line);
    const std::vector<std::string> words = dos_words(line);
    if (words.empty()) expect(shell.empty(), "an empty command line became a command");
    if (shell.empty()) return;  // nothing to start: the program could not be found
    check_command(words, shell_words(shell));
}

}  // namespace fuzz
