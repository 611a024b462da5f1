// SPDX-License-Identifier: MIT
// The terminal display end to end: the built binary on a pseudo-terminal, stopped at the
// configuration error wait by a key, a signal or Ctrl-C, and the terminal modes put back.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(10);  // a guard against a hung child only

// The output as text: escape sequences and all white space removed, so that text reads the
// same however curses chose to move the cursor between words.
std::string squeezed(const std::string& raw) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        unsigned char c = raw[i];
        if (c == 0x1b && i + 1 < raw.size()) {
            char kind = raw[++i];
            if (kind == '[') {
                while (i + 1 < raw.size() && !(raw[i + 1] >= 0x40 && raw[i + 1] <= 0x7e)) ++i;
                ++i;
            } else if (kind == ']') {
                while (i + 1 < raw.size() && raw[i + 1] != '\a' && raw[i + 1] != 0x1b) ++i;
            } else if (kind == '(' || kind == ')') {
                ++i;
            }
        } else if (c > ' ') {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// How the binary is started on the pty.
struct PtyOptions {
    std::string term = "xterm-256color";
    std::string stdout_file;  // standard output goes there instead of the pty
};

// The binary on the slave side of a pty, run as "ktamro MSG.TXT REPLY.TXT" in cwd; the test
// keeps both sides, so it can read the slave's modes.
class PtyRun {
public:
    PtyRun(const std::string& cwd, int cols, int rows, const PtyOptions& options = {}) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
        tcgetattr(slave_, &modes_before_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            close(master_);
            close(slave_);
            if (chdir(cwd.c_str()) != 0) _exit(126);
            if (!options.stdout_file.empty()) {
                int out = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (out < 0 || dup2(out, 1) < 0) _exit(125);
                close(out);
            }
            setenv("TERM", options.term.c_str(), 1);
            execl(KTAMRO_BINARY, KTAMRO_BINARY, "MSG.TXT", "REPLY.TXT", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyRun() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    bool started() const { return pid_ > 0; }

    // Reads output until the squeezed text holds text; false when it does not come.
    bool wait_for(const std::string& text) {
        std::string want = squeezed(text);
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (squeezed(raw_).find(want) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !read_some(100)) return false;
        }
        return true;
    }
    void send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void signal(int sig) { kill(pid_, sig); }
    void resize(int cols, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);  // the child gets SIGWINCH
    }
    // Waits for the child to end and reads the rest; its exit status, or -1.
    int finish() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        int ws = 0;
        while (status_ < 0 && std::chrono::steady_clock::now() < deadline) {
            read_some(50);
            if (waitpid(pid_, &ws, WNOHANG) == pid_) status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        }
        while (read_some(50)) {
        }
        return status_;
    }
    termios modes() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }
    const termios& modes_before() const { return modes_before_; }
    const std::string& raw() const { return raw_; }

private:
    // Reads what is there within ms milliseconds; false when nothing came.
    bool read_some(int ms) {
        pollfd pfd{master_, POLLIN, 0};
        if (poll(&pfd, 1, ms) <= 0 || !(pfd.revents & POLLIN)) return false;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return false;
        raw_.append(buf, static_cast<size_t>(n));
        return true;
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    termios modes_before_{};
    std::string raw_;
};

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

class TerminalTest : public ::testing::Test {
protected:
    // Two levels down, so neither the current directory nor its parent holds KTAMRO.CFG.
    TerminalTest() { test::TempDir::mkdirs(cwd()); }
    std::string cwd() const { return tmp / "up/work"; }
    test::TempDir tmp;
};

TEST_F(TerminalTest, ErrorWaitEndsWithStatusOneAndTheTerminalPutBack) {
    struct Case {
        const char* name;
        std::function<void(PtyRun&)> stop;
        const char* report;  // on standard error, after the terminal is put back
    };
    const Case cases[] = {
        {"a key", [](PtyRun& r) { r.send("x"); }, "Error opening"},
        {"an arrow key", [](PtyRun& r) { r.send("\x1b[B"); }, "Error opening"},
        {"Ctrl-C", [](PtyRun& r) { r.send("\x03"); }, "interrupted by signal 2"},
        {"SIGTERM", [](PtyRun& r) { r.signal(SIGTERM); }, "interrupted by signal 15"},
        {"SIGHUP", [](PtyRun& r) { r.signal(SIGHUP); }, "interrupted by signal 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyRun run(cwd(), 80, 25);
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for("Error opening")) << run.raw();
        ASSERT_TRUE(run.wait_for("Press any key to continue...")) << run.raw();
        EXPECT_FALSE(run.modes().c_lflag & ICANON) << "the display runs the terminal raw";
        size_t screen_end = run.raw().size();
        c.stop(run);
        EXPECT_EQ(run.finish(), 1);
        std::string after = run.raw().substr(screen_end);
        size_t leave = after.find("\x1b[?1049l");  // back from the alternate screen
        ASSERT_NE(leave, std::string::npos) << after;
        EXPECT_NE(squeezed(after.substr(leave)).find(squeezed(c.report)), std::string::npos) << after;
        size_t hide = run.raw().rfind("\x1b[?25l");
        size_t show = run.raw().rfind("\x1b[?25h");
        EXPECT_TRUE(hide == std::string::npos || (show != std::string::npos && show > hide)) << "cursor left hidden";
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before())) << "terminal modes not put back";
    }
}

TEST_F(TerminalTest, SmallTerminalShowsANoticeUntilEnlarged) {
    struct Case {
        const char* name;
        int cols, rows;
        std::string notice;  // as one line of the terminal
    } cases[] = {
        {"60 x 20", 60, 20, "K-Tamro needs at least 80 x 24; this terminal is 60 x 20. Please enlarge it."},
        {"one row short", 80, 23, "K-Tamro needs at least 80 x 24; this terminal is 80 x 23. Please enlarge it."},
        {"one column short", 79, 30, "K-Tamro needs at least 80 x 24; this terminal is 79 x 30. Please enlarge it."},
        {"too narrow for one line: the size stays whole", 40, 12, "K-Tamro needs at least 80 x 24; this"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyRun run(cwd(), c.cols, c.rows);
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for(c.notice)) << run.raw();
        EXPECT_EQ(squeezed(run.raw()).find("Erroropening"), std::string::npos) << "screen drawn into a small terminal";
        run.resize(80, 24);  // 24 rows are enough
        ASSERT_TRUE(run.wait_for("Press any key to continue...")) << run.raw();
        run.send("x");
        EXPECT_EQ(run.finish(), 1);
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
    }
}

TEST(TerminalMenusTest, SignalsDuringTheMenusRestoreTheTerminalAndWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(PtyRun&)> stop;
    };
    const Case cases[] = {
        {"Ctrl-C", [](PtyRun& r) { r.send("\x03"); }},
        {"SIGTERM", [](PtyRun& r) { r.signal(SIGTERM); }},
        {"SIGHUP", [](PtyRun& r) { r.signal(SIGHUP); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        test::write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\r\nC:\\\r\n");
        test::write_file(tmp / "work/MSG.TXT", "Date: 04-23-96\r\n-------\r\nHello\r\n");
        PtyRun run(tmp / "work", 80, 25);
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for("[S]amples")) << run.raw();
        run.send("Q");
        ASSERT_TRUE(run.wait_for("Quoting Menu")) << run.raw();
        c.stop(run);
        EXPECT_EQ(run.finish(), 1);
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before())) << "terminal modes not put back";
        EXPECT_EQ(test::dir_entries(tmp / "work"), std::vector<std::string>{"MSG.TXT"}) << "a file was written";
    }
}

// A terminal that cannot show the screens is said so in one line before anything is drawn or
// written; a redirected standard output still leaves the screens on the terminal.
TEST_F(TerminalTest, RedirectedOutputAndTerminalsWithoutCursorAddressing) {
    test::write_file(tmp / "up/KTAMRO.CFG", "[WORK DIRECTORY]\r\nC:\\\r\n");
    test::write_file(cwd() + "/MSG.TXT", "Date: 04-23-96\r\nFrom: Al\r\nTo: Bo\r\n-------\r\nHello\r\n");
    test::EnvVar drive("KTAMRO_DRIVE_C", tmp / "up");
    {
        SCOPED_TRACE("TERM=dumb");
        PtyRun run(cwd(), 80, 25, {"dumb", ""});
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        EXPECT_EQ(run.finish(), 1);
        EXPECT_EQ(run.raw(),
                  "ktamro: this terminal (TERM=dumb) cannot position the cursor; to run without screens, pipe the "
                  "keys: printf D | ktamro MESSAGE-FILE REPLY-FILE\r\n");
        EXPECT_FALSE(test::file_exists(cwd() + "/REPLY.TXT"));
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
    }
    {
        SCOPED_TRACE("standard output to a file");
        PtyRun run(cwd(), 80, 24, {"xterm-256color", tmp / "log"});
        ASSERT_TRUE(run.wait_for("[S]amples")) << run.raw();
        run.send("D");
        EXPECT_EQ(run.finish(), 0);
        EXPECT_EQ(test::read_file(tmp / "log"), "");
        EXPECT_EQ(test::read_file(cwd() + "/REPLY.TXT").substr(0, 28), "On 04-23-96 Al wrote to Bo\r\n");
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
    }
}

// Every signal whose default action ends the process puts the terminal back first, then ends
// the process as that signal does, so the shell sees 128+N.
TEST(TerminalMenusTest, EveryEndingSignalRestoresTheTerminalAndEndsByIt) {
    struct NoCore {  // SIGQUIT and SIGXCPU would dump core in the test's directory
        NoCore() {
            getrlimit(RLIMIT_CORE, &old);
            rlimit none{0, old.rlim_max};
            setrlimit(RLIMIT_CORE, &none);
        }
        ~NoCore() { setrlimit(RLIMIT_CORE, &old); }
        rlimit old{};
    } no_core;
    struct Case {
        const char* name;
        int sig;
    };
    const Case cases[] = {
        {"SIGQUIT", SIGQUIT},   {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM},
        {"SIGXCPU", SIGXCPU},   {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGRTMIN", SIGRTMIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        test::write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\r\nC:\\\r\n");
        test::write_file(tmp / "work/MSG.TXT", "Date: 04-23-96\r\n-------\r\nHello\r\n");
        PtyRun run(tmp / "work", 80, 25);
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for("[S]amples")) << run.raw();
        run.send("Q");
        ASSERT_TRUE(run.wait_for("Quoting Menu")) << run.raw();
        size_t screen_end = run.raw().size();
        run.signal(c.sig);
        EXPECT_EQ(run.finish(), 128 + c.sig);
        EXPECT_NE(run.raw().find("\x1b[?1049l", screen_end), std::string::npos) << "still on the alternate screen";
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before())) << "terminal modes not put back";
        EXPECT_EQ(test::dir_entries(tmp / "work"), std::vector<std::string>{"MSG.TXT"}) << "a file was written";
    }
}

// A TERM that terminfo does not know falls back on xterm, and leaves no memory behind (the
// sanitizer build fails the run's status otherwise).
TEST_F(TerminalTest, AnUnknownTermFallsBackOnXtermCleanly) {
    for (const char* term : {"nosuchterm", ""}) {
        SCOPED_TRACE(std::string("TERM=") + term);
        PtyRun run(cwd(), 80, 25, {term, ""});
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for("Press any key to continue...")) << run.raw();
        run.send("x");
        EXPECT_EQ(run.finish(), 1);
        EXPECT_EQ(run.raw().find("LeakSanitizer"), std::string::npos) << run.raw();
        EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
    }
}
