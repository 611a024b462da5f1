// The command interpreter: one command line through /bin/sh, the program found as DOS would.
#include "platform/command.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/display.h"
#include "platform/dospath.h"

namespace {

bool is_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ends_with_ci(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && ::strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The entry of dir named like one of the candidates, case-insensitively.
std::string find_in_dir(const std::string& dir, const std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    size_t rank = names.size();
    while (dirent* e = ::readdir(d)) {
        for (size_t i = 0; i < rank; ++i) {
            if (::strcasecmp(e->d_name, names[i].c_str()) == 0 && is_file(dir + "/" + e->d_name)) {
                found = dir + "/" + e->d_name;
                rank = i;
                break;
            }
        }
    }
    ::closedir(d);
    return found;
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

std::string resolve_program(const std::string& word) {
    if (looks_like_dos_path(word) || word.find('/') != std::string::npos) {
        std::string host;
        if (!dos_to_host(word.c_str(), host)) return {};
        size_t slash = host.rfind('/');
        std::string dir = slash == 0 ? "/" : host.substr(0, slash);
        return find_in_dir(dir, candidates(host.substr(slash + 1)));
    }
    std::string found = find_in_dir(".", candidates(word));
    if (!found.empty()) return found;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        found = find_in_dir(dir.empty() ? "." : dir, candidates(word));
        if (!found.empty()) return found;
        start = end + 1;
    }
    return {};
}

// Splits on blanks; the program word resolved, DOS-path words mapped and quoted, the rest kept.
std::string host_command(const char* cmdline) {
    std::vector<std::string> words;
    std::string cur;
    for (const char* p = cmdline; ; ++p) {
        if (*p == '\0' || *p == ' ' || *p == '\t') {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
            if (*p == '\0') break;
        } else {
            cur += *p;
        }
    }
    if (words.empty()) return {};
    std::string line;
    std::string program = resolve_program(words[0]);
    if (program.empty()) line = quoted(words[0]);
    else if (ends_with_ci(program, ".bat")) line = "/bin/sh " + quoted(program);
    else line = quoted(program);
    for (size_t i = 1; i < words.size(); ++i) {
        std::string host;
        if (looks_like_dos_path(words[i]) && dos_to_host(words[i].c_str(), host)) line += " " + quoted(host);
        else line += " " + words[i];
    }
    return line;
}

}  // namespace

std::string dos_command_line(const char* cmdline) { return host_command(cmdline); }

std::string shell_quoted(const std::string& word) { return quoted(word); }

std::string dos_program_path(const char* cmdline) {
    const char* start = cmdline + std::strspn(cmdline, " \t");
    const size_t len = std::strcspn(start, " \t");
    return len == 0 ? std::string() : resolve_program(std::string(start, len));
}

int dos_system(const char* cmdline) {
    std::string line = host_command(cmdline);
    return line.empty() ? -1 : shell_system(line);
}

int shell_system(const std::string& line) {
    display().suspend();
    struct sigaction ign, old_int, old_quit;
    std::memset(&ign, 0, sizeof ign);
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &old_int);
    sigaction(SIGQUIT, &ign, &old_quit);
    int status = -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGQUIT, &old_quit, nullptr);
        std::signal(SIGXFSZ, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid > 0) {
        int ws;
        pid_t r;
        do r = ::waitpid(pid, &ws, 0);
        while (r < 0 && errno == EINTR);
        if (r == pid) status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return status;
}
