// SPDX-License-Identifier: MIT
// A replaced file keeps what it had: the links to it, its attributes, and its other names.
#include "platform/replace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "platform/dospath.h"
#include "platform/run_end.h"

namespace {

// The kernel's protected-symlinks rule: in a directory that is sticky and writable by everyone
// (as /tmp is) only the user's own links and those of the directory's owner are followed, since
// anyone could have planted any other.
bool may_follow(const std::string& link, const struct stat& link_st) {
    struct stat dir;
    if (::stat(dos_near_path(host_dir_of(link)), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link_st.st_uid == ::geteuid() || link_st.st_uid == dir.st_uid;
}

// The extended attributes a replacement keeps: the user's own and the access ACL.
bool kept_attribute(const char* name) {
    return std::strncmp(name, "user.", 5) == 0 || std::strcmp(name, "system.posix_acl_access") == 0;
}

// The names of path's extended attributes into names; false when they cannot be listed (a file
// system without them has none).
bool list_attributes(const char* path, std::vector<char>& names) {
    for (;;) {
        ssize_t n = ::llistxattr(path, names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno == ENOTSUP) {
            names.clear();
            return true;
        }
        if (errno != ERANGE) return false;
        n = ::llistxattr(path, nullptr, 0);
        if (n < 0) return false;
        names.resize(static_cast<size_t>(n) + 64);
    }
}

// Copies path's user.* attributes and access ACL to fd.
bool copy_attributes(const std::string& path, int fd) {
    const char* p = dos_near_path(path);
    std::vector<char> names(1024);
    if (!list_attributes(p, names)) return false;
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (!kept_attribute(name)) continue;
        ssize_t n = ::lgetxattr(p, name, nullptr, 0);
        if (n < 0) return false;
        value.resize(static_cast<size_t>(n));
        n = ::lgetxattr(p, name, value.data(), value.size());
        if (n < 0 || ::fsetxattr(fd, name, value.data(), static_cast<size_t>(n), 0) != 0) return false;
    }
    return true;
}

bool pwrite_all(int fd, const char* p, size_t n, off_t at) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        at += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Copies the whole text of from over to from the start, then cuts to where it ends.
bool copy_text(int from, int to, char* buf, size_t cap) {
    off_t at = 0;
    for (;;) {
        ssize_t n = ::pread(from, buf, cap, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!pwrite_all(to, buf, static_cast<size_t>(n), at)) return false;
        at += n;
    }
    return ::ftruncate(to, at) == 0 && ::fdatasync(to) == 0;
}

// A copy of the text of the open file fd beside target, synced; its descriptor (name in name),
// or -1. A copy that a run left behind is never overwritten: it may be the only old text.
int keep_old_text(const std::string& target, int fd, std::string& name, char* buf, size_t cap) {
    for (int n = 0; n < 10; ++n) {
        name = target + ".ktamro-old" + (n ? "." + std::to_string(n) : std::string());
        int kept = ::open(dos_near_path(name), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (kept < 0 && errno == EEXIST) continue;
        if (kept < 0) return -1;
        if (copy_text(fd, kept, buf, cap)) return kept;
        ::close(kept);
        ::unlink(dos_near_path(name));
        return -1;
    }
    return -1;
}

}  // namespace

std::string host_dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

LinkWalk walk_links(std::string& host, struct stat& st, bool& exists) {
    exists = false;
    // As many links in a row as the kernel follows.
    for (int hops = 0; hops <= 40; ++hops) {
        if (::lstat(dos_near_path(host), &st) != 0) return hops == 0 ? LinkWalk::File : LinkWalk::Broken;
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return LinkWalk::File;
        }
        if (!may_follow(host, st)) return LinkWalk::Refused;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(dos_near_path(host), to, sizeof to - 1);
        if (n <= 0) return LinkWalk::Broken;
        to[n] = '\0';
        host = to[0] == '/' ? std::string(to) : host_dir_of(host) + "/" + to;
    }
    return LinkWalk::Broken;
}

bool give_attributes(int fd, const std::string& path, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0 && copy_attributes(path, fd);
}

bool write_over(const std::string& target, int text, char* buf, size_t cap) {
    const int fd = ::open(dos_near_path(target), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string name;
    const int kept = keep_old_text(target, fd, name, buf, cap);
    if (kept < 0) {
        ::close(fd);
        return false;
    }
    const bool ok = copy_text(text, fd, buf, cap);
    const bool restored = ok || copy_text(kept, fd, buf, cap);
    const bool closed = ::close(fd) == 0;
    ::close(kept);
    if (restored) ::unlink(dos_near_path(name));
    else report_notice("ktamro: the old text of %s is kept in %s\n", target.c_str(), name.c_str());
    return ok && closed;
}
