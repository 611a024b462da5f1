// SPDX-License-Identifier: MIT
// DOS drive letters and paths mapped onto host directories.
#include "platform/dospath.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/run_end.h"

extern char** environ;

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

// A path component: n characters at s, inside the caller's DOS path or the current directory.
struct Part {
    const char* s;
    size_t n;
};

// Appends the components of p to parts[0..count): empty ones and "." are skipped, ".." drops
// the last one (never more than there are). Returns the new count; parts has room for
// count + (strlen(p) + 1) / 2.
size_t split_parts(const char* p, Part* parts, size_t count) {
    while (*p) {
        while (is_sep(*p)) ++p;
        const char* start = p;
        while (*p && !is_sep(*p)) ++p;
        const size_t n = static_cast<size_t>(p - start);
        if (n == 0 || (n == 1 && start[0] == '.')) continue;
        if (n == 2 && start[0] == '.' && start[1] == '.') {
            if (count) --count;
            continue;
        }
        parts[count++] = Part{start, n};
    }
    return count;
}

// The entry of the directory dir that is name (n characters) but for case, first in sorted
// order, into best (room for any entry name); false when none is or dir cannot be read.
bool find_entry_ci(const char* dir, const char* name, size_t n, char (&best)[256]) {
    DIR* d = ::opendir(dir);
    if (!d) return false;
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
        // A match has name's length, so comparing n characters orders them.
        if (std::strlen(e->d_name) != n || ::strncasecmp(e->d_name, name, n) != 0) continue;
        if (found && std::memcmp(e->d_name, best, n) >= 0) continue;
        std::memcpy(best, e->d_name, n + 1);
        found = true;
    }
    ::closedir(d);
    return found;
}

// Appends the component to the host directory path host. When look_up is set, an entry named
// as written is kept, else the entry that matches it case-insensitively (the first in sorted
// order), else it stays as written.
void append_part(std::string& host, const Part& part, bool look_up) {
    const size_t dir_end = host.size();
    if (!(dir_end == 1 && host[0] == '/')) host += '/';
    const size_t at = host.size();
    host.append(part.s, part.n);
    if (!look_up) return;
    struct stat st;
    if (::lstat(dos_near_path(host), &st) == 0) return;
    // The directory alone, cut off in place: at the separator, or after the root's "/".
    const char kept = host[dir_end];
    host[dir_end] = '\0';
    char best[256];
    const bool found = find_entry_ci(dos_near_path(host.c_str()), part.s, part.n, best);
    host[dir_end] = kept;
    if (found) std::memcpy(&host[at], best, part.n);
}

// What a run reads once: the drive variables and the current directory. Nothing in a run
// changes either (the program never calls chdir or setenv).
struct RunPaths {
    bool drives_read = false;
    std::string roots[26];  // "" for a drive that is not mapped

    bool cwd_read = false;
    std::string cwd_host;  // "" when getcwd failed
    bool cwd_on_drive = false;
    std::string cwd_dos;  // "C:\MAIL\WORK": after "C:\", names joined by single backslashes
    // The components name the current directory's host path exactly, so resolving them
    // would find each as written.
    bool cwd_exact = false;

    // Back to nothing read, keeping the strings' room.
    void clear() {
        drives_read = false;
        for (std::string& r : roots) r.clear();
        cwd_read = false;
        cwd_host.clear();
        cwd_on_drive = false;
        cwd_dos.clear();
        cwd_exact = false;
    }
};

RunPaths paths;
// From dos_paths_start to dos_paths_reset `paths` is kept; otherwise each call reads afresh,
// for callers outside a run (tests, --check) that may change the environment in between.
bool kept = false;

void forget_unless_kept() {
    if (!kept) paths.clear();
}

// A drive variable's value as the environment holds it: a root made absolute and real,
// without trailing slashes.
std::string real_root(const char* value) {
    if (value[0] == '/' && value[1] == '\0') return value;  // realpath's answer for it
    std::string root = value;
    char real[PATH_MAX];
    if (::realpath(root.c_str(), real)) root = real;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// One pass over the environment for KTAMRO_DRIVE_A to KTAMRO_DRIVE_Z; the first of a name
// counts, as for getenv. An empty value maps no drive; C: is "/" when unset.
void read_drives() {
    static constexpr char prefix[] = "KTAMRO_DRIVE_";
    constexpr size_t plen = sizeof prefix - 1;
    bool seen[26] = {};
    for (char** e = environ; e && *e; ++e) {
        const char* v = *e;
        if (v[0] != 'K' || std::strncmp(v, prefix, plen) != 0 || v[plen] < 'A' || v[plen] > 'Z' || v[plen + 1] != '=')
            continue;
        const int d = v[plen] - 'A';
        if (seen[d]) continue;
        seen[d] = true;
        if (v[plen + 2] != '\0') paths.roots[d] = real_root(v + plen + 2);
    }
    if (!seen['C' - 'A'] || paths.roots['C' - 'A'].empty()) paths.roots['C' - 'A'] = "/";
    paths.drives_read = true;
}

const std::string& root_of(char upper) {
    if (!paths.drives_read) read_drives();
    return paths.roots[upper - 'A'];
}

// The drive whose root contains the host directory, longest root first: its letter, or 0.
char drive_of(const std::string& host) {
    size_t best = 0;
    char letter = 0;
    for (char l = 'A'; l <= 'Z'; ++l) {
        const std::string& root = root_of(l);
        if (root.empty()) continue;
        bool inside = root == "/" || host == root || (host.compare(0, root.size(), root) == 0 && host[root.size()] == '/');
        if (inside && (!letter || root.size() > best)) {
            best = root.size();
            letter = l;
        }
    }
    return letter;
}

// The current directory, host and DOS, read at the run's first need of it.
const RunPaths& current_dir() {
    if (paths.cwd_read) return paths;
    paths.cwd_read = true;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return paths;
    paths.cwd_host = buf;
    const char letter = drive_of(paths.cwd_host);
    if (!letter) return paths;
    const std::string& root = root_of(letter);
    const char* rest = buf + (root == "/" ? 1 : root.size());
    if (*rest == '/') ++rest;
    paths.cwd_exact = std::strchr(rest, '\\') == nullptr;
    paths.cwd_dos.assign(1, letter);
    paths.cwd_dos += ":\\";
    paths.cwd_dos += rest;
    for (size_t i = 3; i < paths.cwd_dos.size(); ++i)
        if (paths.cwd_dos[i] == '/') paths.cwd_dos[i] = '\\';
    paths.cwd_on_drive = true;
    return paths;
}

// How many leading parts are the current directory's own components (cwd_dos after "C:\").
size_t cwd_prefix(const Part* parts, size_t count, const std::string& cwd_dos) {
    const char* c = cwd_dos.c_str() + 3;
    size_t known = 0;
    while (known < count && *c) {
        const char* end = std::strchr(c, '\\');
        const size_t n = end ? static_cast<size_t>(end - c) : std::strlen(c);
        if (n != parts[known].n || std::memcmp(c, parts[known].s, n) != 0) break;
        ++known;
        c += end ? n + 1 : n;
    }
    return known;
}

// Maps the parts of a path below root into host.
void map_parts(const std::string& root, const Part* parts, size_t count, size_t known, std::string& host) {
    size_t len = root.size();
    for (size_t i = 0; i < count; ++i) len += parts[i].n + 1;
    host.reserve(len);  // one allocation at most for the whole path
    host = root;
    for (size_t i = 0; i < count; ++i) append_part(host, parts[i], i >= known);
}

}  // namespace

const char* dos_near_path(const char* host) {
    // Only in a run, where nothing changes the current directory, and once it has been read.
    if (!kept || !paths.cwd_read || paths.cwd_host.size() < 2) return host;
    const std::string& cwd = paths.cwd_host;
    if (std::strncmp(host, cwd.c_str(), cwd.size()) != 0) return host;
    const char* rest = host + cwd.size();
    if (*rest == '\0') return ".";
    return rest[0] == '/' && rest[1] != '\0' ? rest + 1 : host;
}

void dos_paths_start() {
    paths.clear();
    kept = true;
}

void dos_paths_reset() {
    paths.clear();
    kept = false;
}

std::string drive_root(char letter) {
    forget_unless_kept();
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z') return {};
    return root_of(letter);
}

bool dos_current_dir(std::string& out) {
    forget_unless_kept();
    const RunPaths& cwd = current_dir();
    if (!cwd.cwd_on_drive) return false;
    out = cwd.cwd_dos;
    return true;
}

bool dos_to_host(const char* dos_path, std::string& host) {
    if (!dos_path || !*dos_path) return false;
    forget_unless_kept();
    const RunPaths& cwd = current_dir();
    char letter = cwd.cwd_on_drive ? cwd.cwd_dos[0] : 'C';
    const char* p = dos_path;
    bool explicit_drive = std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
    if (explicit_drive) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        p += 2;
    }
    const std::string& root = root_of(letter);
    if (root.empty()) return false;

    const bool on_cwd_drive = cwd.cwd_on_drive && cwd.cwd_dos[0] == letter;
    // A relative path counts from the current directory on its drive, else from the drive's root.
    const bool from_cwd = !is_sep(*p) && on_cwd_drive;
    const size_t room = (from_cwd ? (cwd.cwd_dos.size() + 1) / 2 : 0) + (std::strlen(p) + 1) / 2;
    Part small[32];
    std::vector<Part> big;
    Part* parts = small;
    if (room > sizeof small / sizeof small[0]) {
        big.resize(room);
        parts = big.data();
    }
    size_t count = from_cwd ? split_parts(cwd.cwd_dos.c_str() + 2, parts, 0) : 0;
    count = split_parts(p, parts, count);

    // Leading components that are the current directory's own need no look-up.
    const size_t known = on_cwd_drive && cwd.cwd_exact ? cwd_prefix(parts, count, cwd.cwd_dos) : 0;
    map_parts(root, parts, count, known, host);
    return true;
}

void dos_getcwd(char* buf, std::size_t cap) {
    std::string cwd;
    if (!dos_current_dir(cwd)) {
        // current_dir() holds what dos_current_dir has just read, also outside a run.
        report_stderr("The current directory %s lies on no DOS drive (set KTAMRO_DRIVE_C)\n",
                      current_dir().cwd_host.c_str());
        end_run(1);
    }
    if (cwd.size() + 1 > cap) {
        report_stderr("Path too long (more than %zu characters): %s\n", cap - 1, cwd.c_str());
        end_run(1);
    }
    std::memcpy(buf, cwd.c_str(), cwd.size() + 1);
}
