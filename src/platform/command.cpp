// SPDX-License-Identifier: MIT
// The command interpreter: one command line through /bin/sh with every word quoted, and the
// program found as DOS would find it, but never in the current directory by accident.
#include "platform/command.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/display.h"
#include "platform/dospath.h"
#include "platform/signals.h"
#include "platform/trust.h"

namespace {

std::string config_dir;  // host directory of the loaded KTAMRO.CFG, "" when none

bool ends_with_ci(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && ::strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

std::string join(const std::string& dir, const char* name) {
    return dir == "/" ? "/" + std::string(name) : dir + "/" + name;
}

// Why a program word found nothing that may run: the first refusal of an entry it named.
struct Refusal {
    std::string why;         // "PATH: reason", or the trust report; "" for none
    bool untrusted = false;  // why is that others may change the program
};

// Why path may not run as a program, or "" when it may. A .BAT file, which runs as a shell
// script, and any program found beside KTAMRO.CFG must be trusted as KTAMRO.CFG is.
std::string unfit_program(const std::string& path, bool beside_config, bool& untrusted) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return path + ": not found";
    if (!S_ISREG(st.st_mode)) return path + ": not a regular file";
    const bool batch = ends_with_ci(path, ".bat");
    if (batch || beside_config) {
        const Trust t = trust_file(path);
        untrusted = !t.trusted();
        if (untrusted) {
            std::string report = trust_report(t);
            report.pop_back();  // its last line end: the caller ends the line
            return report;
        }
    }
    if (batch && ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) return path + ": a batch file that cannot be read";
    if (!batch && ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) return path + ": not executable";
    return "";
}

// The entry of dir that one of the candidate names spells, case-insensitively, among those
// that may run: the earliest candidate first, then the exact spelling, then sorted order.
// no receives the first refusal of an entry that matched.
std::string find_in_dir(const std::string& dir, const std::vector<std::string>& names, Refusal& no) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string best;
    size_t best_rank = names.size();
    bool best_exact = false;
    while (dirent* e = ::readdir(d)) {
        size_t rank = 0;
        while (rank < names.size() && ::strcasecmp(e->d_name, names[rank].c_str()) != 0) ++rank;
        if (rank == names.size() || rank > best_rank) continue;
        bool exact = names[rank] == e->d_name;
        if (rank == best_rank && (best_exact > exact || (best_exact == exact && best < e->d_name))) continue;
        bool untrusted = false;
        const std::string bad = unfit_program(join(dir, e->d_name), dir == config_dir, untrusted);
        if (!bad.empty()) {
            if (no.why.empty()) no = Refusal{bad, untrusted};
            continue;
        }
        best = e->d_name;
        best_rank = rank;
        best_exact = exact;
    }
    ::closedir(d);
    return best.empty() ? std::string() : join(dir, best.c_str());
}

// The names COMMAND.COM would try for a program word.
std::vector<std::string> candidates(const std::string& word) {
    std::vector<std::string> names{word};
    for (const char* ext : {".BAT", ".EXE", ".COM"}) {
        if (ends_with_ci(word, ext)) names.push_back(word.substr(0, word.size() - 4));
    }
    if (word.find('.') == std::string::npos)
        for (const char* ext : {".BAT", ".EXE", ".COM"}) names.push_back(word + ext);
    return names;
}

bool looks_like_dos_path(const std::string& w) {
    return (w.size() >= 2 && std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':') ||
           w.find('\\') != std::string::npos;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Where a bare program word is looked for: the absolute directories of PATH (an empty or
// relative entry would mean the current directory), then the directory of KTAMRO.CFG.
std::vector<std::string> search_dirs() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start && dirs[start] == '/') out.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    if (!config_dir.empty()) out.push_back(config_dir);
    return out;
}

// The host path of the program a word names, or "" with no set.
std::string resolve_program(const std::string& word, Refusal& no) {
    std::string found;
    if (looks_like_dos_path(word) || word.find('/') != std::string::npos) {
        std::string host;
        if (!dos_to_host(word.c_str(), host)) {
            no.why = word + ": on no mapped drive";
            return {};
        }
        size_t slash = host.rfind('/');
        std::string name = host.substr(slash + 1);
        if (!name.empty()) found = find_in_dir(slash == 0 ? "/" : host.substr(0, slash), candidates(name), no);
        if (found.empty() && no.why.empty()) no.why = word + ": not found";
        return found;
    }
    for (const std::string& dir : search_dirs()) {
        found = find_in_dir(dir, candidates(word), no);
        if (!found.empty()) return found;
    }
    if (no.why.empty()) no.why = word + ": not found on PATH" + (config_dir.empty() ? "" : " nor beside KTAMRO.CFG");
    return {};
}

// The words and the operators of a command line, as COMMAND.COM splits it: blanks separate,
// and <, >, >> and | stand alone wherever they are.
std::vector<std::string> split_words(const char* cmdline) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
    };
    for (const char* p = cmdline; *p; ++p) {
        if (*p == ' ' || *p == '\t') {
            flush();
        } else if (*p == '<' || *p == '>' || *p == '|') {
            flush();
            bool append = p[0] == '>' && p[1] == '>';
            words.push_back(append ? ">>" : std::string(1, *p));
            if (append) ++p;
        } else {
            cur += *p;
        }
    }
    flush();
    return words;
}

bool is_operator(const std::string& w) { return w == "<" || w == ">" || w == ">>" || w == "|"; }

// A word that is not a program: its host path when it is a DOS path, quoted.
std::string argument(const std::string& w) {
    std::string host;
    return quoted(looks_like_dos_path(w) && dos_to_host(w.c_str(), host) ? host : w);
}

void exec_shell(const void* line) {
    ::execl("/bin/sh", "sh", "-c", static_cast<const char*>(line), static_cast<char*>(nullptr));
}

}  // namespace

DosCommand dos_command(const char* cmdline) {
    std::vector<std::string> words = split_words(cmdline);
    if (words.empty()) return {"", "the command line is empty"};
    DosCommand cmd;
    bool want_program = true;  // at the start and after |
    bool want_file = false;    // after <, > or >>
    for (const std::string& w : words) {
        std::string part;
        if (is_operator(w)) {
            if (want_file || (w == "|" && want_program)) return {"", "misplaced " + w + " in the command line"};
            want_program = want_program || w == "|";
            cmd.pipe = cmd.pipe || w == "|";
            want_file = w != "|";
            part = w;
        } else if (want_file) {
            part = argument(w);
            want_file = false;
        } else if (want_program) {
            Refusal no;
            std::string program = resolve_program(w, no);
            if (program.empty()) return {"", no.why, false, no.untrusted};
            part = ends_with_ci(program, ".bat") ? "/bin/sh " + quoted(program) : quoted(program);
            want_program = false;
        } else {
            part = argument(w);
        }
        cmd.line += cmd.line.empty() ? part : " " + part;
    }
    if (want_file || words.back() == "|") return {"", "the command line ends with " + words.back()};
    if (want_program) return {"", "the command line names no program"};
    return cmd;
}

std::string dos_command_line(const char* cmdline) { return dos_command(cmdline).line; }

int dos_system(const char* cmdline, std::string* error) {
    DosCommand cmd = dos_command(cmdline);
    if (cmd.line.empty()) {
        if (error) *error = cmd.error;
        return -1;
    }
    if (!cmd.pipe) cmd.line = "exec " + cmd.line;
    display().suspend();
    return run_child(exec_shell, cmd.line.c_str());
}

void dos_set_config_file(const char* dos_path) {
    std::string host;
    config_dir.clear();
    if (!dos_path || !*dos_path || !dos_to_host(dos_path, host)) return;
    size_t slash = host.rfind('/');
    config_dir = slash == 0 ? "/" : host.substr(0, slash);
}

void host_set_config_file(const std::string& host_path) {
    size_t slash = host_path.rfind('/');
    config_dir = slash == std::string::npos ? std::string() : slash == 0 ? "/" : host_path.substr(0, slash);
}

std::string shell_quoted(const std::string& word) { return quoted(word); }

std::string dos_program_path(const char* cmdline) {
    std::vector<std::string> words = split_words(cmdline);
    Refusal no;
    return words.empty() || is_operator(words[0]) ? std::string() : resolve_program(words[0], no);
}

int shell_system(const std::string& line) {
    display().suspend();
    return run_child(exec_shell, line.c_str());
}
