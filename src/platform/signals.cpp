// SPDX-License-Identifier: MIT
// Signal handling: the handler only records the signal; the run ends at a safe point, where
// main can put the terminal back first, and ends as the signal would have ended it.
#include "platform/signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/run_end.h"

namespace {

volatile std::sig_atomic_t caught = 0;  // SIGINT, SIGTERM or SIGHUP: the run stops
volatile std::sig_atomic_t ending = 0;  // any other signal that ends a process by default
volatile std::sig_atomic_t passed_on = 0;  // the last SIGTERM or SIGHUP passed on to a child
bool reply_in_place = false;

// Signals whose default action ends the process, besides SIGINT, SIGTERM and SIGHUP and the
// faults. Caught so that the terminal is put back before the process ends by them.
constexpr int kEndingSignals[] = {
    SIGQUIT,
    SIGTRAP,
    SIGUSR1,
    SIGUSR2,
    SIGALRM,
    SIGVTALRM,
    SIGPROF,
    SIGXCPU,
    SIGIO,
    SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// What the program started with, for its children: the mask and which signals were ignored.
constexpr int kMaxSignal = 65;  // Linux numbers its signals 1 to 64
bool touched[kMaxSignal] = {};  // the program set the signal's action at least once
bool ignored_at_start[kMaxSignal] = {};
sigset_t start_mask;
bool start_saved = false;
bool ending_caught = false;

bool stops_run(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

extern "C" void on_signal(int sig) {
    if (stops_run(sig)) caught = sig;
    else ending = sig;
}

// Only wakes the wait for a child.
extern "C" void on_child(int) {}

// Calls f with every signal whose default action ends the process and that only the terminal's
// sake makes the program catch.
template <typename F>
void for_each_ending(F&& f) {
    for (int sig : kEndingSignals) f(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig) f(sig);
}

// Sets sig's action unless the program started with it ignored (nohup, a background job).
void set_action(int sig, void (*handler)(int)) {
    struct sigaction sa, old;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns so the wait can end the run
    if (sigaction(sig, &sa, &old) != 0) return;
    if (!touched[sig]) ignored_at_start[sig] = old.sa_handler == SIG_IGN;
    touched[sig] = true;
    if (ignored_at_start[sig]) sigaction(sig, &old, nullptr);
}

// In a new child: the dispositions and the mask the program started with (outer_mask when
// the handlers were never installed). Signals the program never touched are as inherited.
void restore_start_state(const sigset_t& outer_mask) {
    for (int sig = 1; sig < kMaxSignal; ++sig)
        if (touched[sig]) std::signal(sig, ignored_at_start[sig] ? SIG_IGN : SIG_DFL);
    std::signal(SIGCHLD, SIG_DFL);
    sigprocmask(SIG_SETMASK, start_saved ? &start_mask : &outer_mask, nullptr);
}

// Waits for pid, passing on each SIGTERM and SIGHUP caught meanwhile. Both are blocked but
// inside sigsuspend, so none can slip in between the look at `caught` and the wait.
int wait_passing_on(pid_t pid, const sigset_t& outer_mask) {
    sigset_t open = outer_mask;
    for (int sig : {SIGTERM, SIGHUP, SIGCHLD}) sigdelset(&open, sig);
    for (;;) {
        int ws = 0;
        pid_t r = ::waitpid(pid, &ws, WNOHANG);
        if (r == pid) return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        if (r < 0 && errno != EINTR) return -1;
        int sig = caught;
        if (sig == SIGTERM || sig == SIGHUP) {
            caught = 0;
            passed_on = sig;
            ::kill(pid, sig);
        }
        if (r == 0) sigsuspend(&open);
    }
}

}  // namespace

void install_signal_handlers() {
    if (start_saved) return;  // main sets them for every mode, the screens' start asks again
    // A write past a file size limit or into a closed pipe must fail with an error the writer
    // reports, not kill the run: blocked, the two signals stay pending and the write fails
    // with EFBIG or EPIPE, as if they were ignored. Blocking them also tells the start mask,
    // and leaves their dispositions to a child as they came.
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGXFSZ);
    sigaddset(&block, SIGPIPE);
    sigprocmask(SIG_BLOCK, &block, &start_mask);
    start_saved = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) set_action(sig, on_signal);
}

void catch_ending_signals() {
    if (ending_caught) return;
    for_each_ending([](int sig) { set_action(sig, on_signal); });
    ending_caught = true;
}

int pending_signal() { return ending ? ending : caught; }

void note_interrupt() { caught = SIGINT; }

void note_reply_in_place() { reply_in_place = true; }

void check_signals() {
    if (int sig = ending) end_run(128 + sig);
    int sig = caught;
    if (sig == 0) return;
    if (reply_in_place) {
        report_stderr("interrupted by signal %d after the reply was written\n", sig);
        end_run(0);
    }
    report_stderr("interrupted by signal %d\n", sig);
    end_run(1);
}

void reraise_caught_signal() {
    int sig = ending;
    if (sig == 0) return;
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

int signal_passed_on() { return passed_on; }

void signals_reset() {
    caught = 0;
    passed_on = 0;
    ending = 0;
    reply_in_place = false;
}

int run_child(void (*start)(const void* arg), const void* arg) {
    struct sigaction ign, chld, old_int, old_quit, old_chld;
    std::memset(&ign, 0, sizeof ign);
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    chld = ign;
    chld.sa_handler = on_child;
    chld.sa_flags = SA_NOCLDSTOP;
    sigaction(SIGINT, &ign, &old_int);
    sigaction(SIGQUIT, &ign, &old_quit);
    sigaction(SIGCHLD, &chld, &old_chld);
    sigset_t block, outer_mask;
    sigemptyset(&block);
    for (int sig : {SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &outer_mask);

    pid_t pid = ::fork();
    if (pid == 0) {
        restore_start_state(outer_mask);
        start(arg);
        ::_exit(127);
    }
    int status = pid < 0 ? -1 : wait_passing_on(pid, outer_mask);

    sigprocmask(SIG_SETMASK, &outer_mask, nullptr);
    sigaction(SIGCHLD, &old_chld, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    sigaction(SIGINT, &old_int, nullptr);
    return status;
}
