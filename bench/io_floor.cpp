// SPDX-License-Identifier: MIT
// The file work of a headless run and nothing else, for bench/compare's floor: reads the
// message file and writes its bytes as the reply file the way the platform writes a reply. A
// new reply goes to an unnamed file in the reply's folder that is then linked in; for an
// existing one that file is synced, named beside it and renamed over it. (The descriptor is
// linked directly, as root or on Linux 6.10 and later may.)
//
// Usage: io_floor MESSAGE REPLY
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

std::string dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A new file: written without a name, then linked in under its name.
bool write_new(const std::string& reply, const char* text, size_t n) {
    int fd = ::open(dir_of(reply).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = write_all(fd, text, n) && ::linkat(fd, "", AT_FDCWD, reply.c_str(), AT_EMPTY_PATH) == 0;
    return ::close(fd) == 0 && ok;
}

// An existing file: an unnamed file synced, named beside it and renamed over it.
bool replace(const std::string& reply, const char* text, size_t n) {
    int fd = ::open(dir_of(reply).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string temp = dir_of(reply) + "/.io-floor-" + std::to_string(::getpid());
    bool ok = write_all(fd, text, n) && ::fdatasync(fd) == 0 &&
              ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0;
    ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), reply.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: io_floor MESSAGE REPLY\n");
        return 2;
    }
    static char text[16384];
    int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0) return 1;
    ssize_t n = ::read(in, text, sizeof text);
    ::close(in);
    if (n < 0) return 1;
    struct stat st;
    const std::string reply = argv[2];
    bool ok = ::lstat(reply.c_str(), &st) == 0 ? replace(reply, text, static_cast<size_t>(n))
                                               : write_new(reply, text, static_cast<size_t>(n));
    return ok ? 0 : 1;
}
