// SPDX-License-Identifier: MIT
// Ending the run with status 1 after a report: the one way a stage gives up.
#pragma once

// How a failure is reported before the run ends.
enum class Fail {
    Report,         // clear the window, write the report on the console (kept for stderr)
    ReportAndWait,  // the same, then wait for one key without echo
    Stdout,         // clear the window, keep the report for standard output only
};

// Reports fmt (printf-style, with the line ends the report wants) as `how` says and ends the
// run with status 1. Never returns.
[[noreturn]] void fail_run(Fail how, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Ends the run with status 1 and "Path too long (more than `limit` characters)" on standard
// error when a path made of start and rest does not fit its variable.
[[noreturn]] void path_too_long(const char* start, const char* rest, unsigned long limit);
