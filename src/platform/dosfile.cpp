// DOS text-mode files: conversion on read and write, and atomic replacement of written files.
#include "platform/dosfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dospath.h"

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
    bool error = false;
    bool at_end = false;  // a Ctrl-Z or the end of the file was met
    std::string target;   // writing: the file to replace
    std::string temp;     // writing: where the data goes until the close
    mode_t mode = 0644;
    // A whole ordinary reply in one write call: the calls, not the copying, are what a
    // reply of many short lines costs.
    char wbuf[65536];
    size_t wlen = 0;
    char rbuf[16384];  // a whole message file in one read
    size_t rpos = 0, rlen = 0;
};

namespace {

bool flush_out(DosFile* f) {
    size_t done = 0;
    while (done < f->wlen) {
        ssize_t n = ::write(f->fd, f->wbuf + done, f->wlen - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f->error = true;
            f->wlen = 0;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    f->wlen = 0;
    return true;
}

bool put_bytes(DosFile* f, const char* s, size_t n) {
    while (n > 0) {
        if (f->wlen == sizeof f->wbuf && !flush_out(f)) return false;
        size_t room = sizeof f->wbuf - f->wlen;
        size_t part = n < room ? n : room;
        std::memcpy(f->wbuf + f->wlen, s, part);
        f->wlen += part;
        s += part;
        n -= part;
    }
    return true;
}

// Reads the next block into rbuf; false at the end of the file or on an error.
bool fill_in(DosFile* f) {
    ssize_t n;
    do n = ::read(f->fd, f->rbuf, sizeof f->rbuf);
    while (n < 0 && errno == EINTR);
    if (n < 0) f->error = true;
    if (n <= 0) return false;
    f->rpos = 0;
    f->rlen = static_cast<size_t>(n);
    return true;
}

std::string dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

DosFilePtr open_for_reading(const std::string& host, bool update) {
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // The DOS read-only attribute is the owner's write bit; it holds for root as well.
    if (update && !(st.st_mode & S_IWUSR)) return nullptr;
    DosFilePtr f(new DosFile);
    f->fd = ::open(host.c_str(), (update ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (f->fd < 0) return nullptr;
    return f;
}

DosFilePtr open_for_writing(std::string host) {
    char real[PATH_MAX];
    struct stat st;
    mode_t mode;
    if (::lstat(host.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && ::realpath(host.c_str(), real)) {
            host = real;
            if (::stat(host.c_str(), &st) != 0) return nullptr;
        }
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return nullptr;
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    DosFilePtr f(new DosFile);
    f->writing = true;
    f->target = host;
    f->mode = mode;
    std::string temp = dir_of(host) + "/.ktamro-XXXXXX";
    f->fd = ::mkstemp(temp.data());
    if (f->fd < 0) return nullptr;
    f->temp = temp;
    ::fchmod(f->fd, mode);
    return f;
}

}  // namespace

void DosFileCloser::operator()(DosFile* f) const noexcept { delete f; }

DosFilePtr dos_fopen(const char* dos_path, const char* mode) {
    std::string host;
    if (!dos_to_host(dos_path, host)) return nullptr;
    if (std::strchr(mode, 'w')) return open_for_writing(host);
    return open_for_reading(host, std::strchr(mode, '+') != nullptr);
}

size_t dos_fread(char* buf, size_t max, DosFile& file) {
    DosFile* f = &file;
    size_t n = 0;
    while (n < max && !f->at_end) {
        if (f->rpos == f->rlen && !fill_in(f)) {
            f->at_end = true;
            break;
        }
        // The block up to a Ctrl-Z, copied in runs between carriage returns.
        const char* in = f->rbuf + f->rpos;
        const char* end = f->rbuf + f->rlen;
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
        f->rpos = static_cast<size_t>(in - f->rbuf);
    }
    return n;
}

bool dos_ferror(const DosFile& f) { return f.error; }

long dos_filelength(const DosFile& f) {
    struct stat st;
    if (::fstat(f.fd, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool dos_fputs(const char* s, DosFile& file) {
    DosFile* f = &file;
    if (f->error) return false;
    size_t len = std::strlen(s);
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

bool dos_fclose(DosFilePtr f) {
    if (!f->writing) return true;
    bool ok = flush_out(f.get()) && !f->error && ::fsync(f->fd) == 0;
    ok = ::close(f->fd) == 0 && ok;
    f->fd = -1;
    if (ok && ::rename(f->temp.c_str(), f->target.c_str()) == 0) f->temp.clear();
    else ok = false;
    return ok;
}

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
        info.writable = (st.st_mode & S_IWUSR) && ::access(dir_of(info.host).c_str(), W_OK) == 0;
    } else {
        info.writable = ::access(dir_of(info.host).c_str(), W_OK) == 0;
    }
    return info;
}
