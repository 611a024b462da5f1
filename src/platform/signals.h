// Interrupt and termination signals: noted by a handler, acted on at the next key wait.
#pragma once

// Catches SIGINT, SIGTERM and SIGHUP without restarting interrupted reads.
void install_signal_handlers();
// The signal number caught and not yet acted on, or 0.
int pending_signal();
// Records an interrupt as if SIGINT had been caught: Ctrl-C typed on a terminal in raw mode.
void note_interrupt();
// Ends the run with status 1 when a signal is pending.
void check_signals();
// Forgets a caught signal not yet acted on, so a new run in the same process (a test, a fuzz
// input) does not end at its first key wait. The handlers stay installed.
void signals_reset();
