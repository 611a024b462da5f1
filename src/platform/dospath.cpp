// DOS drive letters and paths mapped onto host directories.
#include "platform/dospath.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/run_end.h"

namespace {

std::string host_cwd() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return {};
    return buf;
}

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

struct Drive {
    char letter = 0;
    std::string root;
};

// The drive whose root contains the host directory, longest root first.
bool drive_of(const std::string& host, Drive& out) {
    size_t best = 0;
    bool found = false;
    for (char l = 'A'; l <= 'Z'; ++l) {
        std::string root = drive_root(l);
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

}  // namespace

std::string drive_root(char letter) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z') return {};
    char var[] = "KTAMRO_DRIVE_C";
    var[sizeof var - 2] = letter;
    const char* value = std::getenv(var);
    std::string root;
    if (value && *value) root = value;
    else if (letter == 'C') root = "/";
    else return {};
    char real[PATH_MAX];
    if (::realpath(root.c_str(), real)) root = real;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

bool dos_current_dir(std::string& out) {
    std::string host = host_cwd();
    Drive drive;
    if (host.empty() || !drive_of(host, drive)) return false;
    out = std::string(1, drive.letter) + ":\\";
    std::string rest = drive.root == "/" ? host.substr(1) : host.substr(drive.root.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    for (char& c : rest)
        if (c == '/') c = '\\';
    out += rest;
    return true;
}

bool dos_to_host(const char* dos_path, std::string& host) {
    if (!dos_path || !*dos_path) return false;
    std::string cwd_dos;
    bool have_cwd = dos_current_dir(cwd_dos);
    char letter = have_cwd ? cwd_dos[0] : 'C';
    const char* p = dos_path;
    bool explicit_drive = std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
    if (explicit_drive) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
        p += 2;
    }
    std::string root = drive_root(letter);
    if (root.empty()) return false;

    std::vector<std::string> comps;
    // A relative path counts from the current directory on its drive, else from the drive's root.
    if (!is_sep(*p) && have_cwd && cwd_dos[0] == letter) split_components(cwd_dos.c_str() + 2, comps);
    split_components(p, comps);

    host = root;
    for (const std::string& c : comps) {
        std::string name = resolve_component(host, c);
        host = host == "/" ? "/" + name : host + "/" + name;
    }
    return true;
}

void dos_getcwd(char* buf, std::size_t cap) {
    std::string cwd;
    if (!dos_current_dir(cwd)) {
        report_stderr("The current directory %s lies on no DOS drive (set KTAMRO_DRIVE_C)\n", host_cwd().c_str());
        end_run(1);
    }
    if (cwd.size() + 1 > cap) {
        report_stderr("Path too long (more than %zu characters): %s\n", cap - 1, cwd.c_str());
        end_run(1);
    }
    std::memcpy(buf, cwd.c_str(), cwd.size() + 1);
}
