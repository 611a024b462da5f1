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

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of dir that matches name case-insensitively: the exact one when it exists, else
// the first in sorted order, else name as written.
std::string resolve_component(const std::string& dir, const std::string& name) {
    std::string joined = dir == "/" ? "/" + name : dir + "/" + name;
    if (exists(joined)) return name;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return name;
    std::string best;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name)) best = e->d_name;
    }
    ::closedir(d);
    return best.empty() ? name : best;
}

void split_components(const char* p, std::vector<std::string>& comps) {
    std::string cur;
    auto flush = [&] {
        if (cur.empty() || cur == ".") {
        } else if (cur == "..") {
            if (!comps.empty()) comps.pop_back();
        } else {
            comps.push_back(cur);
        }
        cur.clear();
    };
    for (; *p; ++p) {
        if (is_sep(*p)) flush();
        else cur += *p;
    }
    flush();
}

// What a run reads once: the drive variables and the current directory. Nothing in a run
// changes either (the program never calls chdir or setenv).
struct RunPaths {
    bool drives_read = false;
    std::string roots[26];  // "" for a drive that is not mapped

    bool cwd_read = false;
    std::string cwd_host;  // "" when getcwd failed
    bool cwd_on_drive = false;
    std::string cwd_dos;                // "C:\MAIL\WORK"
    std::vector<std::string> cwd_comps;  // MAIL, WORK
    // The components name the current directory's host path exactly, so resolving them
    // would find each as written.
    bool cwd_exact = false;
};

RunPaths paths;
// From dos_paths_start to dos_paths_reset `paths` is kept; otherwise each call reads afresh,
// for callers outside a run (tests, --check) that may change the environment in between.
bool kept = false;

void forget_unless_kept() {
    if (!kept) paths = RunPaths{};
}

// A drive variable's value as the environment holds it: a root made absolute and real,
// without trailing slashes.
std::string real_root(const char* value) {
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
        if (std::strncmp(v, prefix, plen) != 0 || v[plen] < 'A' || v[plen] > 'Z' || v[plen + 1] != '=') continue;
        const int d = v[plen] - 'A';
        if (seen[d]) continue;
        seen[d] = true;
        if (v[plen + 2] != '\0') paths.roots[d] = real_root(v + plen + 2);
    }
    if (!seen['C' - 'A'] || paths.roots['C' - 'A'].empty()) paths.roots['C' - 'A'] = real_root("/");
    paths.drives_read = true;
}

const std::string& root_of(char upper) {
    if (!paths.drives_read) read_drives();
    return paths.roots[upper - 'A'];
}

struct Drive {
    char letter = 0;
    std::string root;
};

// The drive whose root contains the host directory, longest root first.
bool drive_of(const std::string& host, Drive& out) {
    size_t best = 0;
    bool found = false;
    for (char l = 'A'; l <= 'Z'; ++l) {
        const std::string& root = root_of(l);
        if (root.empty()) continue;
        bool inside = root == "/" || host == root || (host.compare(0, root.size(), root) == 0 && host[root.size()] == '/');
        if (inside && (!found || root.size() > best)) {
            best = root.size();
            out = Drive{l, root};
            found = true;
        }
    }
    return found;
}

// The current directory, host and DOS, read at the run's first need of it.
const RunPaths& current_dir() {
    if (paths.cwd_read) return paths;
    paths.cwd_read = true;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return paths;
    paths.cwd_host = buf;
    Drive drive;
    if (!drive_of(paths.cwd_host, drive)) return paths;
    std::string rest = drive.root == "/" ? paths.cwd_host.substr(1) : paths.cwd_host.substr(drive.root.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    paths.cwd_exact = rest.find('\\') == std::string::npos;
    for (char& c : rest)
        if (c == '/') c = '\\';
    paths.cwd_dos = std::string(1, drive.letter) + ":\\" + rest;
    paths.cwd_on_drive = true;
    split_components(paths.cwd_dos.c_str() + 2, paths.cwd_comps);
    return paths;
}

}  // namespace

void dos_paths_start() {
    paths = RunPaths{};
    kept = true;
}

void dos_paths_reset() {
    paths = RunPaths{};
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
    std::vector<std::string> comps;
    // A relative path counts from the current directory on its drive, else from the drive's root.
    if (!is_sep(*p) && on_cwd_drive) comps = cwd.cwd_comps;
    split_components(p, comps);

    // Leading components that are the current directory's own need no look-up.
    size_t known = 0;
    if (on_cwd_drive && cwd.cwd_exact)
        while (known < comps.size() && known < cwd.cwd_comps.size() && comps[known] == cwd.cwd_comps[known]) ++known;
    host = root;
    for (size_t i = 0; i < comps.size(); ++i) {
        std::string name = i < known ? comps[i] : resolve_component(host, comps[i]);
        host = host == "/" ? "/" + name : host + "/" + name;
    }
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
