// SPDX-License-Identifier: MIT
// Signals: noted by a handler and acted on at the next safe point (a key wait, the steps of the
// run), after which main puts the terminal back before the process ends.
#pragma once

// Catches SIGINT, SIGTERM and SIGHUP without restarting interrupted reads; SIGPIPE and SIGXFSZ
// are blocked, so a failed write is reported (a child starts with the mask the program had). A signal that was ignored when the program
// started stays ignored. main calls it first in every mode; later calls do nothing.
void install_signal_handlers();
// Also catches every other signal whose default action ends the process (SIGQUIT, SIGUSR1,
// SIGALRM, SIGXCPU, the real-time signals...), so that a terminal in use is put back before the
// process ends by one. The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) are the terminal's.
// A run without a screen leaves these at their defaults: nothing of its would need putting back.
void catch_ending_signals();
// The signal number caught and not yet acted on, or 0.
int pending_signal();
// Records an interrupt as if SIGINT had been caught: Ctrl-C typed on a terminal in raw mode.
void note_interrupt();
// The run's reply is in place: from now on SIGINT, SIGTERM and SIGHUP end the run with
// status 0, since the reply a status 1 would disown is already written.
void note_reply_in_place();
// Acts on a caught signal: SIGINT, SIGTERM or SIGHUP end the run with status 1 and "interrupted
// by signal N" (status 0 once the reply is in place); any other ends it with status 128+N, and
// reraise_caught_signal then ends the process by that signal. Returns when none is pending.
void check_signals();
// After the terminal is put back: when a signal other than SIGINT, SIGTERM and SIGHUP was
// caught, raises it again with its default action, so the parent sees the process end by it.
// Returns when there is none.
void reraise_caught_signal();
// The last SIGTERM or SIGHUP that run_child passed on to its child, or 0.
int signal_passed_on();
// Forgets caught signals not yet acted on and the reply's state, so a new run in the same
// process (a test, a fuzz input) does not end at its first key wait. The handlers stay.
void signals_reset();

// Runs start(arg) in a child process and waits for it as system(3) does: meanwhile SIGINT and
// SIGQUIT are ignored, and a SIGTERM or SIGHUP that reaches the program is passed on to the
// child, which is still waited for. The child begins with the signal dispositions and mask the
// program started with; start must exec or _exit. Returns the child's exit status, or -1 when
// no child could be made or it ended by a signal.
int run_child(void (*start)(const void* arg), const void* arg);
