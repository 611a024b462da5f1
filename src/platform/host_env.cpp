// SPDX-License-Identifier: MIT
// The host's answers about the user and the run: a terminal on standard input, the user's
// name from the password file.
#include "platform/host_env.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Copies the len bytes at start into out, cut to cap - 1 bytes without splitting a UTF-8
// character.
void copy_name(const char* start, size_t len, char* out, size_t cap) {
    if (len > cap - 1) {
        len = cap - 1;
        while (len > 0 && (static_cast<unsigned char>(start[len]) & 0xC0) == 0x80) --len;
    }
    std::memcpy(out, start, len);
    out[len] = '\0';
}

// The n-th ':'-separated field of line (from 0), or nullptr; its length in len.
const char* passwd_field(const char* line, int n, size_t& len) {
    const char* p = line;
    for (int i = 0; i < n; ++i) {
        p = std::strchr(p, ':');
        if (p == nullptr) return nullptr;
        ++p;
    }
    len = std::strcspn(p, ":\n");
    return p;
}

}  // namespace

bool stdin_is_terminal() { return isatty(STDIN_FILENO) == 1; }

bool user_full_name(char* out, size_t cap) {
    return user_full_name_from("/etc/passwd", static_cast<unsigned>(getuid()), out, cap);
}

bool user_full_name_from(const char* passwd_path, unsigned uid, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = '\0';
    std::FILE* f = std::fopen(passwd_path, "r");
    if (f == nullptr) return false;
    char line[1024];
    char want[16];
    std::snprintf(want, sizeof want, "%u", uid);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strchr(line, '\n') == nullptr && !std::feof(f)) {
            // A line longer than the buffer is no entry of ours: its rest must not pass for one.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
            continue;
        }
        size_t len = 0;
        const char* id = passwd_field(line, 2, len);
        if (id == nullptr || len != std::strlen(want) || std::strncmp(id, want, len) != 0) continue;
        size_t login_len = 0;
        const char* login = passwd_field(line, 0, login_len);
        const char* gecos = passwd_field(line, 4, len);
        if (gecos == nullptr) break;
        len = std::strcspn(gecos, ",:\n");
        // root's "root", a daemon's own name: that is the login again, not a person's name.
        if (len == login_len && std::strncmp(gecos, login, len) == 0) break;
        copy_name(gecos, len, out, cap);
        break;
    }
    std::fclose(f);
    return out[0] != '\0';
}
