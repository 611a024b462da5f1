// SPDX-License-Identifier: MIT
// Start and end of the platform: the display of the run and the kept reports.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/display.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace {
std::unique_ptr<Display> run_display;

// A mail program redraws its screen as soon as the run ends, over whatever was printed: hold
// the notices until the user has seen them.
void wait_for_key_after_notices() {
    struct termios old;
    if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO) || tcgetattr(STDIN_FILENO, &old) != 0) return;
    struct termios raw = old;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    std::fputs("Press any key to continue...", stderr);
    std::fflush(stderr);
    // Keys typed before the notice was shown do not count.
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) {
        char key;
        (void)!read(STDIN_FILENO, &key, 1);  // a signal ends the wait too
        tcflush(STDIN_FILENO, TCIFLUSH);     // the rest of a key's sequence
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
    }
    std::fputs("\n", stderr);
}

}  // namespace

void platform_start() {
    install_signal_handlers();
    if (!isatty(STDIN_FILENO)) {
        // Keys on a pipe or in a file: no screens.
        run_display = make_headless_display(STDIN_FILENO);
        set_display(run_display.get());
        return;
    }
    catch_ending_signals();
    TerminalProblem problem = TerminalProblem::None;
    run_display = make_terminal_display(problem);
    if (!run_display) {
        const char* term = std::getenv("TERM");
        if (problem == TerminalProblem::NoCursorAddressing)
            report_stderr("ktamro: this terminal (TERM=%s) cannot position the cursor; ", term ? term : "");
        else
            report_stderr("ktamro: no terminal to show the screens on; ");
        report_stderr("to run without screens, pipe the keys: printf D | ktamro MESSAGE-FILE REPLY-FILE\n");
        end_run(1);
    }
    set_display(run_display.get());
}

void platform_finish() {
    terminal_restore();
    std::string out = take_stdout_reports();
    std::string err = take_stderr_reports();
    if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    if (!err.empty()) std::fwrite(err.data(), 1, err.size(), stderr);
    if (take_notice_kept()) wait_for_key_after_notices();
}
