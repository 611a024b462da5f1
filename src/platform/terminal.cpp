// SPDX-License-Identifier: MIT
// The terminal display over ncursesw: the 80x25 screen in CP437 glyphs and DOS colours at the
// top left of the terminal, keys read as raw bytes and decoded into BIOS keys.
#include "platform/terminal.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/signals.h"

#include "platform/provide_curses.h"

namespace {

constexpr int kIdleWaitMs = 250;  // how often a key wait looks at the terminal size anyway

// The run's terminal: what to put back at the end. Plain data, so the fatal-signal net can use it.
struct TerminalState {
    bool started = false;   // a terminal display was made
    bool curses_on = false; // curses has the terminal (not ended, not suspended)
    bool closed = false;    // terminal_restore ran: nothing more is drawn
    termios saved_in{};
    termios saved_out{};
    bool have_in = false;
    bool have_out = false;
    int out_fd = STDOUT_FILENO;  // the terminal the screens go to: stdout, or /dev/tty
    FILE* out = nullptr;         // the same for curses
    char leave_seq[64] = "";  // leave the alternate screen, show the cursor, plain attributes
};
TerminalState tty;

// A resize only has to interrupt the key wait, which then reads the size.
extern "C" void on_winch(int) {}

// Puts the saved terminal modes back; async-signal-safe.
void restore_modes() {
    if (tty.have_in) tcsetattr(STDIN_FILENO, TCSANOW, &tty.saved_in);
    if (tty.have_out) tcsetattr(tty.out_fd, TCSANOW, &tty.saved_out);
}

// Appends a terminfo string without its padding marks to the leave sequence.
void add_leave_cap(const char* name) {
    const char* cap = tigetstr(name);
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
    size_t len = std::strlen(tty.leave_seq);
    for (const char* p = cap; *p && len + 1 < sizeof tty.leave_seq; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>') ++p;
            if (!*p) break;
            continue;
        }
        tty.leave_seq[len++] = *p;
    }
    tty.leave_seq[len] = '\0';
}

// A crash must not leave the terminal raw: put it back, then let the old action run.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction old_fatal[sizeof kFatalSignals / sizeof kFatalSignals[0]];

extern "C" void on_fatal(int sig, siginfo_t* info, void*) {
    if (tty.curses_on) {
        ssize_t n = ::write(tty.out_fd, tty.leave_seq, std::strlen(tty.leave_seq));
        (void)n;
    }
    restore_modes();
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        if (kFatalSignals[i] == sig) sigaction(sig, &old_fatal[i], nullptr);
    // A fault re-occurs on return and meets the old action; a sent signal is sent again.
    if (sig == SIGABRT || info == nullptr || info->si_code <= 0) raise(sig);
}

std::terminate_handler old_terminate = nullptr;

void on_terminate() {
    terminal_restore();
    if (old_terminate) old_terminate();
    std::abort();
}

void install_safety_net() {
    std::atexit(terminal_restore);
    old_terminate = std::set_terminate(on_terminate);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_fatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO;
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        sigaction(kFatalSignals[i], &sa, &old_fatal[i]);
}

// Wide output needs a UTF-8 character type; the user's locale when it is one, else C.UTF-8.
// Only LC_CTYPE changes, and in either the bytes above 127 stay unclassified as in "C".
void set_utf8_ctype() {
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C");
}

// Curses on the terminal TERM names, or on xterm when TERM names none that is known: nearly
// every terminal emulator understands it, and a terminal with no screen at all helps no one.
// A terminal without cursor addressing cannot show the screen: nullptr.
// The description is looked at before curses starts, so that a terminal that cannot show the
// screens gets nothing written to it.
SCREEN* open_screen() {
    int err = 0;
    const bool known = setupterm(nullptr, tty.out_fd, &err) == OK;
    if (known) {
        const char* cup = tigetstr("cup");
        const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
        del_curterm(cur_term);
        if (!addressable) return nullptr;
    }
    SCREEN* screen = newterm(known ? nullptr : "xterm", tty.out, stdin);
    if (screen == nullptr) return nullptr;
    set_term(screen);
    return screen;
}

// Greedy word wrap of words into lines of at most width characters.
std::vector<std::string> wrap(const std::vector<std::string>& words, int width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        while (static_cast<int>(line.size()) > width) {
            lines.push_back(line.substr(0, width));
            line.erase(0, width);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// DOS colour numbers 0-7 as curses colours.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class TerminalDisplay : public Display {
public:
    void setup();
    void present(const TextScreen& screen, const CursorState& cursor) override;
    bool next_key(BiosKey& key) override;
    void suspend() override;
    void resume() override;
    ScreenSize size() override;
    void set_min_size(ScreenSize need) override;
    void report_resizes(bool on) override { report_resizes_ = on; }

private:
    bool fits() const { return size_fits(ScreenSize{COLS, LINES}, need_); }
    // The part of the text screen the terminal shows: all of it, or its top-left part that fits.
    int rows_shown() const { return LINES < kScreenRows ? LINES : kScreenRows; }
    int cols_shown() const { return COLS < kScreenCols ? COLS : kScreenCols; }
    bool follow_size();
    void show();
    void show_notice();
    void put_cell(int col, int row, const Cell& cell);
    void set_cursor_visible(bool visible);
    int read_bytes();

    // Curses attributes and colour pair of each DOS attribute byte.
    attr_t attrs_[256] = {};
    short pairs_[256] = {};
    wchar_t glyphs_[256] = {};

    TextScreen want_;          // the screen last given to present()
    CursorState want_cursor_;
    TextScreen shown_;         // what the terminal shows, when shown_valid_
    bool shown_valid_ = false;
    int cursor_visible_ = -1;  // as last set with curs_set, -1 unknown
    bool notice_ = false;      // the too-small notice is up
    bool suspended_ = false;
    ScreenSize need_ = kScreensNeed;
    bool report_resizes_ = false;
    bool resized_ = false;     // a change of size not yet reported by next_key
    KeyDecoder decoder_;
};

// Colour pairs for every foreground/background pair: all 16 foregrounds where the terminal has
// them, else 8 with bold for the bright half; without colours, reverse video for a background.
void TerminalDisplay::setup() {
    bool colors = has_colors() && start_color() == OK;
    bool full = colors && COLORS >= 16 && COLOR_PAIRS > 128;
    bool eight = colors && !full && COLORS >= 8 && COLOR_PAIRS >= 64;
    for (int a = 0; a < 256; ++a) {
        int fg = a & 15, bg = (a >> 4) & 7;
        attr_t at = (a & 0x80) ? A_BLINK : A_NORMAL;
        short pair = 0;
        if (full) {
            pair = static_cast<short>(1 + bg * 16 + fg);
            if (a < 128) init_pair(pair, static_cast<short>(kCursesColor[fg & 7] + (fg & 8)), kCursesColor[bg]);
        } else if (eight) {
            // 64 combinations and pairs 1-63: light gray on black takes pair 0, white on black.
            int n = bg * 8 + (fg & 7);
            pair = static_cast<short>(n < 7 ? n + 1 : n == 7 ? 0 : n);
            if (a < 128 && fg < 8 && pair != 0) init_pair(pair, kCursesColor[fg], kCursesColor[bg]);
            if (fg & 8) at |= A_BOLD;
        } else {
            if (bg != 0) at |= A_REVERSE;
            if (fg & 8) at |= A_BOLD;
        }
        attrs_[a] = at;
        pairs_[a] = pair;
    }
    for (int b = 0; b < 256; ++b) {
        auto wc = static_cast<wchar_t>(cp437_to_unicode(static_cast<uint8_t>(b)));
        glyphs_[b] = wcwidth(wc) == 1 ? wc : L'?';
    }
}

void TerminalDisplay::present(const TextScreen& screen, const CursorState& cursor) {
    if (tty.closed) return;
    want_ = screen;
    want_cursor_ = cursor;
    if (suspended_) {
        resume();
        return;
    }
    follow_size();
    show();
}

// Takes the terminal back after suspend(): the next refresh re-enters curses mode, and
// everything is drawn again since a child program may have written anywhere.
void TerminalDisplay::resume() {
    if (tty.closed || !suspended_) return;
    suspended_ = false;
    tty.curses_on = true;
    clearok(curscr, TRUE);
    shown_valid_ = false;
    cursor_visible_ = -1;
    follow_size();
    show();
}

void TerminalDisplay::suspend() {
    if (tty.closed || suspended_) return;
    curs_set(1);
    endwin();
    tty.curses_on = false;
    suspended_ = true;
}

// Follows a changed terminal size; true when it changed.
bool TerminalDisplay::follow_size() {
    winsize ws;
    if (ioctl(tty.out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
    resize_term(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    shown_valid_ = false;
    resized_ = report_resizes_;
    return true;
}

ScreenSize TerminalDisplay::size() {
    if (!tty.closed && !suspended_) follow_size();
    return ScreenSize{COLS, LINES};
}

void TerminalDisplay::set_min_size(ScreenSize need) {
    need_ = need;
    shown_valid_ = false;
}

// Draws the cells that differ from what the terminal shows, places the cursor, refreshes once.
void TerminalDisplay::show() {
    if (!fits()) {
        show_notice();
        return;
    }
    if (notice_) {
        erase();
        notice_ = false;
        shown_valid_ = false;
    }
    const int rows = rows_shown(), cols = cols_shown();
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) {
            const Cell& cell = want_.at(col, row);
            const Cell& old = shown_.at(col, row);
            if (!shown_valid_ || cell.ch != old.ch || cell.attr != old.attr) put_cell(col, row, cell);
        }
    shown_ = want_;
    shown_valid_ = true;
    bool visible = want_cursor_.shape != CursorShape::Hidden;
    if (visible) {
        int col = want_cursor_.col < 1 ? 1 : want_cursor_.col > cols ? cols : want_cursor_.col;
        int row = want_cursor_.row < 1 ? 1 : want_cursor_.row > rows ? rows : want_cursor_.row;
        move(row - 1, col - 1);
    }
    set_cursor_visible(visible);
    refresh();
}

void TerminalDisplay::show_notice() {
    // One line on any terminal it fits; the sizes are words of their own, never broken.
    const std::vector<std::string> words = {
        "K-Tamro", "needs", "at", "least", std::to_string(need_.cols) + " x " + std::to_string(need_.rows) + ";",
        "this", "terminal", "is", std::to_string(COLS) + " x " + std::to_string(LINES) + ".", "Please", "enlarge", "it."};
    erase();
    attrset(A_NORMAL);
    std::vector<std::string> lines = wrap(words, COLS);
    for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) mvaddstr(i, 0, lines[i].c_str());
    set_cursor_visible(false);
    refresh();
    notice_ = true;
    shown_valid_ = false;
}

void TerminalDisplay::put_cell(int col, int row, const Cell& cell) {
    wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs_[cell.attr], pairs_[cell.attr], nullptr);
    // The n-character form never advances the cursor, so the bottom-right cell is safe too.
    mvadd_wchnstr(row - 1, col - 1, &cc, 1);
}

void TerminalDisplay::set_cursor_visible(bool visible) {
    if (cursor_visible_ == static_cast<int>(visible)) return;
    curs_set(visible ? 1 : 0);
    cursor_visible_ = visible;
}

// Reads what the terminal has sent into the decoder: the byte count, 0 at end of input,
// -1 on an interrupted read.
int TerminalDisplay::read_bytes() {
    unsigned char buf[64];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0) return errno == EINTR || errno == EAGAIN ? -1 : 0;
    for (ssize_t i = 0; i < n; ++i) decoder_.add(buf[i]);
    return static_cast<int>(n);
}

// Waits with poll() so that a caught signal, a resize or the Esc delay ends each wait; keys
// typed while the too-small notice is up are dropped, since the screen cannot be seen.
bool TerminalDisplay::next_key(BiosKey& key) {
    if (tty.closed) return false;
    if (suspended_) resume();
    for (;;) {
        if (decoder_.take_interrupt()) {
            note_interrupt();
            return false;
        }
        if (pending_signal() != 0) return false;
        if (follow_size() && !report_resizes_) show();
        if (resized_) {
            resized_ = false;
            key = BiosKey{kResizeScan, 0};
            return true;
        }
        if (decoder_.pop(key)) {
            if (fits()) return true;
            continue;
        }
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        int r = ::poll(&pfd, 1, decoder_.waiting() ? kEscapeDelayMs : kIdleWaitMs);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) {
            if (decoder_.waiting()) decoder_.timeout();
            continue;
        }
        if (pfd.revents & POLLIN) {
            if (read_bytes() == 0) return false;
        } else if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            return false;
        }
    }
}

// The terminal the screens go to: standard output, or the controlling terminal when standard
// output is redirected (a log, a pipe). False when there is none.
bool open_output() {
    if (isatty(STDOUT_FILENO)) {
        tty.out_fd = STDOUT_FILENO;
        tty.out = stdout;
        return true;
    }
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    if (!isatty(fd) || (tty.out = ::fdopen(fd, "w")) == nullptr) {
        ::close(fd);
        return false;
    }
    tty.out_fd = fd;
    return true;
}

}  // namespace

std::unique_ptr<Display> make_terminal_display(TerminalProblem& problem) {
    problem = TerminalProblem::NoTerminal;
    if (tty.started) return nullptr;
    tty.have_in = tcgetattr(STDIN_FILENO, &tty.saved_in) == 0;
    if (!tty.have_in || !open_output()) return nullptr;
    tty.have_out = tcgetattr(tty.out_fd, &tty.saved_out) == 0;
    set_utf8_ctype();
    // Our own SIGWINCH handler, set before curses looks, so resizes interrupt the key wait.
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    SCREEN* screen = open_screen();
    if (screen == nullptr) {
        restore_modes();
        problem = TerminalProblem::NoCursorAddressing;
        return nullptr;
    }
    problem = TerminalProblem::None;
    tty.started = true;
    tty.curses_on = true;
    add_leave_cap("rmcup");
    add_leave_cap("cnorm");
    add_leave_cap("sgr0");
    install_safety_net();
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    typeahead(-1);  // always finish an update; the screen is drawn only at key waits
    auto display = std::make_unique<TerminalDisplay>();
    display->setup();
    return display;
}

void terminal_restore() {
    if (!tty.started || tty.closed) return;
    tty.closed = true;
    if (tty.curses_on) {
        attrset(A_NORMAL);
        curs_set(1);
        endwin();
        tty.curses_on = false;
    }
    restore_modes();
}
