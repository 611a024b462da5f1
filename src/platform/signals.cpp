// Signal handling: the handler only records the signal; the run ends at a safe point.
#include "platform/signals.h"

#include <csignal>
#include <cstring>

#include "platform/run_end.h"

namespace {
volatile std::sig_atomic_t caught = 0;

extern "C" void on_signal(int sig) { caught = sig; }
}  // namespace

void install_signal_handlers() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns so the wait can end the run
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    // A write past a file size limit must fail with an error the writer reports, not kill the run.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

int pending_signal() { return caught; }

void note_interrupt() { caught = SIGINT; }

void check_signals() {
    if (caught != 0) {
        report_stderr("interrupted by signal %d\n", static_cast<int>(caught));
        end_run(1);
    }
}

void signals_reset() { caught = 0; }
