// SPDX-License-Identifier: MIT
// The trust rule for configuration files: who may change a file and the directory it lies in,
// from its owner, mode and group, and the report that names the fix.
#include "platform/trust.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Fields = std::vector<std::string_view>;

Fields split(std::string_view line, char sep) {
    Fields out;
    for (size_t start = 0;;) {
        size_t end = line.find(sep, start);
        out.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// Calls fn with the ':'-separated fields of every line of the file at path. Read with stdio: an
// ifstream links the C++ locale machinery, whose relocations every run pays at its start.
template <typename F>
void each_entry(const std::string& path, F fn) {
    struct Lines {
        FILE* in;
        char* buf = nullptr;
        size_t cap = 0;
        ~Lines() {
            std::free(buf);
            if (in) std::fclose(in);
        }
    } f{std::fopen(path.c_str(), "re")};
    if (!f.in) return;
    for (ssize_t n; (n = ::getline(&f.buf, &f.cap, f.in)) > 0;)
        fn(split(std::string_view(f.buf, static_cast<size_t>(n) - (f.buf[n - 1] == '\n')), ':'));
}

bool number(std::string_view s, unsigned& out) {
    if (s.empty() || s.size() > 10) return false;
    unsigned long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    if (v > UINT_MAX) return false;
    out = static_cast<unsigned>(v);
    return true;
}

// The name of entry id (field 2) in a passwd or group file, else the number itself.
std::string name_of(const std::string& path, unsigned id) {
    std::string name;
    each_entry(path, [&](const Fields& f) {
        unsigned n;
        if (name.empty() && f.size() > 2 && number(f[2], n) && n == id) name = std::string(f[0]);
    });
    return name.empty() ? std::to_string(id) : name;
}

// The members of group gid besides the user and root, ", "-separated: the names its entry
// lists and the users whose primary group it is. False when no entry lists the group.
bool other_members(unsigned gid, const TrustedUsers& who, std::string& others) {
    std::vector<std::string> names;
    bool listed = false;
    each_entry(who.db.group, [&](const Fields& f) {
        unsigned n;
        if (listed || f.size() < 4 || !number(f[2], n) || n != gid) return;
        listed = true;
        for (std::string_view m : split(f[3], ','))
            if (!m.empty()) names.emplace_back(m);
    });
    std::vector<std::string> kept;  // names of the user or root
    each_entry(who.db.passwd, [&](const Fields& f) {
        unsigned uid, primary;
        if (f.size() < 4 || !number(f[2], uid) || !number(f[3], primary)) return;
        const std::string name(f[0]);
        if (uid == who.uid || uid == 0) kept.push_back(name);
        else if (primary == gid) names.push_back(name);
    });
    others.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        bool trusted = false, seen = false;
        for (const std::string& k : kept) trusted = trusted || k == names[i];
        for (size_t j = 0; j < i; ++j) seen = seen || names[j] == names[i];
        if (!trusted && !seen) others += (others.empty() ? "" : ", ") + names[i];
    }
    return listed;
}

// The verdict on one file or directory as stat describes it; Fault::None when it is sound.
Trust judge(const struct stat& st, const std::string& place, const TrustedUsers& who) {
    Trust t;
    t.place = place;
    t.mode = static_cast<unsigned>(st.st_mode & 07777);
    if (st.st_uid != who.uid && st.st_uid != 0) t.fault = Trust::Fault::Owner;
    else if (st.st_mode & S_IWOTH) t.fault = Trust::Fault::OthersWrite;
    else if ((st.st_mode & S_IWGRP) && (!other_members(st.st_gid, who, t.detail) || !t.detail.empty()))
        t.fault = Trust::Fault::GroupWrite;
    if (t.fault != Trust::Fault::None) {
        t.owner = name_of(who.db.passwd, st.st_uid);
        t.group = name_of(who.db.group, st.st_gid);
    }
    return t;
}

Trust cannot_examine(const std::string& place) {
    Trust t;
    t.fault = Trust::Fault::Unknown;
    t.place = place;
    t.detail = std::strerror(errno);
    return t;
}

Trust unexamined(const std::string& file) {
    Trust t = cannot_examine(file);
    t.file = file;
    return t;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The verdict on a directory a file lies in: a sticky one leaves it to the file's owner.
Trust judge_directory(const std::string& dir, const TrustedUsers& who) {
    struct stat st;
    const bool examined = ::stat(dir.c_str(), &st) == 0;
    if (examined && (st.st_mode & S_ISVTX)) return {};
    Trust t = examined ? judge(st, dir, who) : cannot_examine(dir);
    t.in_directory = true;
    return t;
}

// The directories of the name and, for a symbolic link, of its target.
Trust judge_directories(const std::string& host_path, const TrustedUsers& who) {
    const std::string dir = directory_of(host_path);
    Trust t = judge_directory(dir, who);
    struct stat st;
    if (!t.trusted() || ::lstat(host_path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return t;
    char* real = ::realpath(host_path.c_str(), nullptr);
    if (!real) return cannot_examine(host_path);
    const std::string target_dir = directory_of(real);
    std::free(real);
    return target_dir == dir ? t : judge_directory(target_dir, who);
}

Trust verdict(const struct stat& st, const std::string& host_path, const TrustedUsers& who) {
    Trust t = judge(st, host_path, who);
    if (t.trusted()) t = judge_directories(host_path, who);
    t.file = host_path;
    if (!t.trusted()) t.user = name_of(who.db.passwd, who.uid);
    return t;
}

// s as one /bin/sh word, quoted only when it needs to be.
std::string sh_word(const std::string& s) {
    if (!s.empty() && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-+,:@%") ==
                          std::string::npos)
        return s;
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string octal(unsigned mode) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", mode);
    return buf;
}

// What is wrong, after "FILE: ".
std::string fault_line(const Trust& t) {
    std::string what = t.in_directory ? "its directory " + t.place : "it";
    if (t.fault == Trust::Fault::Unknown) return what + " cannot be examined (" + t.detail + ")";
    std::string line = what + " is owned by " + t.owner + ", mode " + octal(t.mode);
    switch (t.fault) {
    case Trust::Fault::Owner: return line + ", and only what you or root own is used";
    case Trust::Fault::OthersWrite: return line + ": every user may write it";
    case Trust::Fault::GroupWrite:
        return line + ": group " + t.group + " may write it, and " +
               (t.detail.empty() ? "its members are not known" : "it has other members (" + t.detail + ")");
    default: return line;
    }
}

std::string fix_line(const Trust& t) {
    const std::string place = sh_word(t.place);
    switch (t.fault) {
    case Trust::Fault::Owner:
        return t.in_directory ? "keep it in a directory owned by you or root"
                              : "remove it and use one of your own, or have it made yours (chown " + sh_word(t.user) +
                                    " " + place + ")";
    case Trust::Fault::OthersWrite:
        return t.in_directory ? "chmod o-w " + place + " (or chmod +t " + place + ", as /tmp has it)"
                              : "chmod o-w " + place;
    case Trust::Fault::GroupWrite: return "chmod g-w " + place;
    default: return "make sure it is there and can be read";
    }
}

}  // namespace

TrustedUsers this_user() { return TrustedUsers{static_cast<unsigned>(::geteuid()), UserDb{}}; }

Trust trust_open_file(int fd, const std::string& host_path, const TrustedUsers& who) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? verdict(st, host_path, who) : unexamined(host_path);
}

Trust trust_file(const std::string& host_path, const TrustedUsers& who) {
    struct stat st;
    return ::stat(host_path.c_str(), &st) == 0 ? verdict(st, host_path, who) : unexamined(host_path);
}

std::string unopenable_reason(const std::string& host_path) {
    struct stat st;
    if (::stat(host_path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "a directory, not a file";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "";
}

std::string trust_report(const Trust& t, const char* eol) {
    if (t.trusted()) return {};
    return "Not trusted: " + t.file + ": " + fault_line(t) + eol + "Fix: " + fix_line(t) + eol;
}
