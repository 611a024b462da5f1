// SPDX-License-Identifier: MIT
// DOS text-mode files: conversion on read and write, and atomic replacement of written files.
#include "platform/dosfile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dospath.h"
#include "platform/replace.h"
#include "platform/run_end.h"

struct DosFile {
    DosFile() = default;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    // A write that was not committed leaves nothing: the temporary file goes with the descriptor.
    ~DosFile() {
        if (fd >= 0) ::close(fd);
        if (writing && !temp.empty()) ::unlink(temp.c_str());
    }

    int fd = -1;
    bool writing = false;
    bool binary = false;  // no CR, Ctrl-Z or CR LF rule
    bool anonymous = false;  // writing: O_TMPFILE, the text has no name until the close
    bool replacing = false;  // writing: the target exists, so the text is synced before the rename
    // writing a replacement: the new text cannot be a new file with all the old one's attributes,
    // or the old one has other links; it is copied over the old file's own text at the close
    bool in_place = false;
    bool error = false;
    struct stat old {};   // writing a replacement: the file it replaces
    bool at_end = false;  // a Ctrl-Z or the end of the file was met
    std::string target;   // writing: the file to replace
    std::string temp;     // writing: a name the text has that goes unless the write is committed
    bool short_read = false;  // reading: a read gave less than asked, the end of a regular file
    size_t wlen = 0;
    size_t rpos = 0, rlen = 0;
    // One buffer, since a file is either read or written: it takes a whole message file in one
    // read, and a whole ordinary reply in one write call.
    char buf[32768];
};

namespace {

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool flush_out(DosFile* f) {
    bool ok = write_all(f->fd, f->buf, f->wlen);
    if (!ok) f->error = true;
    f->wlen = 0;
    return ok;
}

bool put_bytes(DosFile* f, const char* s, size_t n) {
    while (n > 0) {
        if (f->wlen == sizeof f->buf && !flush_out(f)) return false;
        size_t room = sizeof f->buf - f->wlen;
        size_t part = n < room ? n : room;
        std::memcpy(f->buf + f->wlen, s, part);
        f->wlen += part;
        s += part;
        n -= part;
    }
    return true;
}

// Reads the next block into buf; false at the end of the file or on an error. Only regular
// files are read, so a read that gives less than it was asked for has met the end.
bool fill_in(DosFile* f) {
    if (f->short_read) return false;
    ssize_t n;
    do n = ::read(f->fd, f->buf, sizeof f->buf);
    while (n < 0 && errno == EINTR);
    if (n < 0) f->error = true;
    if (n <= 0) return false;
    f->short_read = static_cast<size_t>(n) < sizeof f->buf;
    f->rpos = 0;
    f->rlen = static_cast<size_t>(n);
    return true;
}

// With too few descriptors nothing can be read or written: the run ends saying so, rather than
// with a report that the file is missing.
void stop_if_no_descriptors(const std::string& host) {
    if (errno != EMFILE && errno != ENFILE) return;
    report_stderr("ktamro: no file descriptor is free to open %s (too many open files: see ulimit -n)\n", host.c_str());
    end_run(1);
}

// Whether the user may write the existing file: the real permission, as the effective user.
// Root, whom every permission lets through, is held to the owner write bit: the DOS read-only
// attribute.
bool may_write(const std::string& host, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & S_IWUSR) != 0;
    return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0;
}

// Opens first and looks at what was opened: one path walk instead of two. O_NONBLOCK keeps a
// FIFO from blocking the open before it is turned away; for a regular file it changes nothing.
DosFilePtr open_for_reading(const std::string& host, bool update) {
    DosFilePtr f(new DosFile);
    f->fd = ::open(dos_near_path(host), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f->fd < 0) stop_if_no_descriptors(host);
    if (f->fd < 0) return nullptr;
    struct stat st;
    if (::fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    if (update && !may_write(host, st)) return nullptr;
    return f;
}

// A file in dir with no name, so that nothing is left behind whatever ends the process; -1
// where the file system has no O_TMPFILE. Readable too, for the copy to a named temporary
// where it cannot be linked in (see to_named_temporary).
int open_anonymous(const std::string& dir, mode_t mode) {
#ifdef O_TMPFILE
    return ::open(dos_near_path(dir), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
#else
    (void)dir;
    (void)mode;
    return -1;
#endif
}

// The start of this process's temporary names beside a target: ".ktamro-<pid>-".
std::string temp_stem(const std::string& target) {
    return host_dir_of(target) + "/.ktamro-" + std::to_string(::getpid()) + "-";
}

// The process that named a temporary ".ktamro-<pid>-...", or 0 for any other name.
pid_t temp_owner(const char* name) {
    if (std::strncmp(name, ".ktamro-", 8) != 0 || !std::isdigit(static_cast<unsigned char>(name[8]))) return 0;
    char* end = nullptr;
    long pid = std::strtol(name + 8, &end, 10);
    return *end == '-' && end[1] != '\0' && pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the user's temporaries in dir whose process is gone: a kill -9 between naming the
// text and the rename over the target leaves one, which no one else would ever remove.
void remove_stale_temporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        pid_t owner = temp_owner(e->d_name);
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// The permissions of a new file: what the umask leaves of rw-rw-rw-.
mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A named temporary beside the target for f's text, with the permissions mode.
bool open_named_temporary(DosFile* f, mode_t mode) {
    std::string temp = temp_stem(f->target) + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::fchmod(fd, mode);
    f->fd = fd;
    f->temp = temp;
    return true;
}

// A link that another user planted where everyone may write is not followed: the run ends.
[[noreturn]] void refuse_link(const std::string& link) {
    report_stderr("ktamro: %s is a symbolic link of another user in a directory that everyone may write; "
                  "it is not followed, and nothing is written\n",
                  link.c_str());
    end_run(1);
}

DosFilePtr open_for_writing(std::string host) {
    struct stat st;
    bool exists = false;
    switch (walk_links(host, st, exists)) {
    case LinkWalk::Refused: refuse_link(host);
    case LinkWalk::Broken: return nullptr;
    case LinkWalk::File: break;
    }
    DosFilePtr f(new DosFile);
    if (exists) {
        if (!S_ISREG(st.st_mode) || !may_write(host, st)) return nullptr;
        f->old = st;
        f->replacing = true;
        // Another name of the file would keep the old text after a rename.
        f->in_place = st.st_nlink > 1;
    }
    f->writing = true;
    f->target = host;
    // Only a replacement can leave a named temporary (see commit), so only one cleans up.
    if (f->replacing) remove_stale_temporaries(host_dir_of(host));
    // A new file takes its permissions from the umask at the open; a replacement the old one's.
    const mode_t mode = f->replacing ? (st.st_mode & 07777) : 0666;
    f->fd = open_anonymous(host_dir_of(host), mode);
    f->anonymous = f->fd >= 0;
    if (!f->anonymous && !open_named_temporary(f.get(), f->replacing ? mode : new_file_mode())) {
        stop_if_no_descriptors(host);
        return nullptr;
    }
    if (f->replacing && !f->in_place && !give_attributes(f->fd, host, st)) f->in_place = true;
    return f;
}

// Gives the anonymous file a name; false (with errno) when it cannot. The descriptor itself
// names it where the user may (with CAP_DAC_READ_SEARCH, or from Linux 6.10 the process that
// opened it), which is quicker, else its /proc link.
bool link_anonymous(const DosFile* f, const std::string& name) {
    if (::linkat(f->fd, "", AT_FDCWD, dos_near_path(name), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", f->fd);
    return ::linkat(AT_FDCWD, proc, AT_FDCWD, dos_near_path(name), AT_SYMLINK_FOLLOW) == 0;
}

// Without /proc nor the right to link a descriptor the anonymous text cannot get a name: it is
// copied to a named temporary with the same permissions, which then takes its place.
bool to_named_temporary(DosFile* f) {
    const int anonymous = f->fd;
    struct stat st;
    if (::fstat(anonymous, &st) != 0 || !open_named_temporary(f, st.st_mode & 07777)) {
        f->fd = anonymous;
        return false;
    }
    f->anonymous = false;
    bool ok = true;
    for (off_t at = 0; ok;) {
        ssize_t n = ::pread(anonymous, f->buf, sizeof f->buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write_all(f->fd, f->buf, static_cast<size_t>(n));
        at += n;
    }
    ::close(anonymous);
    // A replacement that cannot have the old file's attributes is written over it instead.
    if (ok && f->replacing && f->old.st_nlink > 0 && !give_attributes(f->fd, f->target, f->old)) f->in_place = true;
    return ok;
}

// Names the anonymous file .ktamro-<pid>-<n> beside its target, for the rename over it.
bool link_hidden(DosFile* f) {
    std::string stem = temp_stem(f->target);
    for (int n = 0; n < 100; ++n) {
        std::string name = stem + std::to_string(n);
        if (link_anonymous(f, name)) {
            f->temp = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool dir_writable(const std::string& host) {
    return ::faccessat(AT_FDCWD, host_dir_of(host).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool close_fd(DosFile* f) {
    int r = ::close(f->fd);
    f->fd = -1;
    return r == 0;
}

// Puts the written text in the target's place; on false the destructor removes what is left.
bool commit(DosFile* f) {
    if (!flush_out(f) || f->error) return false;
    if (f->in_place) return write_over(f->target, f->fd, f->buf, sizeof f->buf);
    if (f->anonymous && !f->replacing) {
        // A new reply takes its name in one step; one that appeared meanwhile is replaced below.
        if (link_anonymous(f, f->target)) {
            f->temp = f->target;
            if (!close_fd(f)) return false;
            f->temp.clear();
            return true;
        }
        if (errno == EEXIST) f->replacing = true;
        else if (errno != ENOENT || !to_named_temporary(f)) return false;
    }
    // An existing reply may hold the very text being answered: the new one is on disk first.
    // fdatasync writes the text and what reading it back needs (its size, its blocks); the
    // times it leaves would only cost a second journal write.
    if (f->replacing && ::fdatasync(f->fd) != 0) return false;
    if (f->anonymous && !link_hidden(f) &&
        (errno != ENOENT || !to_named_temporary(f) || (f->replacing && ::fdatasync(f->fd) != 0)))
        return false;
    if (f->in_place) return write_over(f->target, f->fd, f->buf, sizeof f->buf);
    if (!close_fd(f) || ::rename(dos_near_path(f->temp), dos_near_path(f->target)) != 0) return false;
    f->temp.clear();
    return true;
}

}  // namespace

void DosFileCloser::operator()(DosFile* f) const noexcept { delete f; }

DosFilePtr dos_fopen(const char* dos_path, const char* mode) {
    std::string host;
    if (!dos_to_host(dos_path, host)) return nullptr;
    return host_fopen(host, mode);
}

DosFilePtr host_fopen(const std::string& host_path, const char* mode) {
    DosFilePtr f = std::strchr(mode, 'w') ? open_for_writing(host_path)
                                          : open_for_reading(host_path, std::strchr(mode, '+') != nullptr);
    if (f) f->binary = std::strchr(mode, 'b') != nullptr;
    return f;
}

size_t dos_fread(char* buf, size_t max, DosFile& file) {
    DosFile* f = &file;
    size_t n = 0;
    while (n < max && !f->at_end) {
        if (f->rpos == f->rlen && !fill_in(f)) {
            f->at_end = true;
            break;
        }
        if (f->binary) {
            size_t part = f->rlen - f->rpos < max - n ? f->rlen - f->rpos : max - n;
            std::memcpy(buf + n, f->buf + f->rpos, part);
            f->rpos += part;
            n += part;
            continue;
        }
        // The block up to a Ctrl-Z, copied in runs between carriage returns.
        const char* in = f->buf + f->rpos;
        const char* end = f->buf + f->rlen;
        const char* ctrl_z = static_cast<const char*>(std::memchr(in, 26, static_cast<size_t>(end - in)));
        if (ctrl_z) end = ctrl_z;
        while (in < end && n < max) {
            if (*in == '\r') {
                ++in;
                continue;
            }
            const char* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<size_t>(end - in)));
            size_t run = static_cast<size_t>((cr ? cr : end) - in);
            if (run > max - n) run = max - n;
            std::memcpy(buf + n, in, run);
            n += run;
            in += run;
        }
        if (in == ctrl_z && n < max) {
            f->at_end = true;
            ++in;
        }
        f->rpos = static_cast<size_t>(in - f->buf);
    }
    return n;
}

bool dos_ferror(const DosFile& f) { return f.error; }

int dos_fileno(const DosFile& f) { return f.fd; }

long dos_filelength(const DosFile& f) {
    struct stat st;
    if (::fstat(f.fd, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool dos_fputs(const char* s, DosFile& file) { return dos_fwrite(s, std::strlen(s), file); }

bool dos_fwrite(const char* s, size_t len, DosFile& file) {
    DosFile* f = &file;
    if (f->error) return false;
    if (f->binary) return put_bytes(f, s, len);
    while (len > 0) {
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', len));
        size_t run = lf ? static_cast<size_t>(lf - s) : len;
        if (!put_bytes(f, s, run)) return false;
        if (lf) {
            if (!put_bytes(f, "\r\n", 2)) return false;
            ++run;
        }
        s += run;
        len -= run;
    }
    return true;
}

bool dos_fclose(DosFilePtr f) { return !f->writing || commit(f.get()); }

bool dos_file_exists(const char* dos_path) {
    std::string host;
    struct stat st;
    return dos_to_host(dos_path, host) && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DosFileInfo dos_file_info(const char* dos_path) {
    DosFileInfo info;
    info.mapped = dos_to_host(dos_path, info.host);
    if (!info.mapped) return info;
    struct stat st;
    if (::stat(info.host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        info.exists = true;
        info.readable = ::access(info.host.c_str(), R_OK) == 0;
    }
    // A write goes where dos_fopen's walk through the links leads, and only where it may.
    std::string target = info.host;
    bool there = false;
    if (walk_links(target, st, there) != LinkWalk::File) return info;
    info.writable = (!there || (S_ISREG(st.st_mode) && may_write(target, st))) && dir_writable(target);
    return info;
}
