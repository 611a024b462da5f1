// SPDX-License-Identifier: MIT
// The question on a terminal too small for the screens: raw mode for the few keys it takes,
// and the terminal's modes put back whatever the answer.
#include "platform/tty_prompt.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/signals.h"

namespace {

constexpr int kSequenceWaitMs = 50;  // bytes after Esc sooner than this belong to one key

bool size_of(int fd, int& cols, int& rows) {
    winsize ws;
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    cols = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

void write_all(int fd, const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// One byte of standard input: 1, 0 at its end, -1 for a signal; waits at most wait_ms (-1: no
// limit), and gives -2 when that time passed.
int read_byte(unsigned char& byte, int wait_ms) {
    for (;;) {
        if (pending_signal() != 0) return -1;
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        const int r = ::poll(&pfd, 1, wait_ms);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return -2;
        if (r < 0) return 0;
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return n == 1 ? 1 : 0;
    }
}

TtyAnswer read_answer() {
    for (;;) {
        unsigned char byte = 0;
        const int r = read_byte(byte, -1);
        if (r == -1) return TtyAnswer::Interrupt;
        if (r == 0) return TtyAnswer::Ended;
        if (byte == '\r' || byte == '\n') return TtyAnswer::Enter;
        if (byte == 3) return TtyAnswer::Interrupt;
        if (byte != 27) continue;
        // Esc alone is the answer; Esc with more bytes at once is a key's sequence, passed over.
        bool more = false;
        while (read_byte(byte, kSequenceWaitMs) == 1) more = true;
        if (!more) return TtyAnswer::Esc;
    }
}

}  // namespace

bool terminal_size(int& cols, int& rows) {
    if (isatty(STDOUT_FILENO)) return size_of(STDOUT_FILENO, cols, rows);
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = size_of(fd, cols, rows);
    ::close(fd);
    return ok;
}

TtyAnswer ask_enter_or_esc(const char* line) {
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return TtyAnswer::Ended;
    const int out = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDERR_FILENO;
    write_all(out, "\r\n", 2);
    write_all(out, line, std::strlen(line));
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const TtyAnswer answer = read_answer();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    write_all(out, "\r\n", 2);
    return answer;
}
