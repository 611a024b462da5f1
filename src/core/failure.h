// SPDX-License-Identifier: MIT
// What went wrong in a stage, as a value: how the driver reports it and the report's text.
// Lower layers return it; only the driver reports it and ends the run.
#pragma once
#include <cstddef>

#include "platform/run_end.h"

// How a failure is reported; but for a Notice, the run then ends with status 1.
enum class Fail {
    None,           // nothing went wrong
    Report,         // clear the window, write the report on the console (kept for stderr)
    ReportAndWait,  // the same, then wait for one key without echo
    Stdout,         // clear the window, keep the report for standard output only
    Stderr,         // keep the report for standard error only, the window as it is
    Notice,         // keep it for standard error as a notice: the run goes on (report_and_go_on)
};

// A failure: how it is reported and its text (console line ends, cut to 1023 characters).
struct Failure {
    Fail how = Fail::None;
    char text[1024] = {};
    explicit operator bool() const { return how != Fail::None; }
};

// A failure reported as `how` says, with the printf-style text fmt.
Failure failure(Fail how, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// What a stage gives: its value, or a failure (value then as far as the stage got).
template <typename T>
struct Result {
    T value{};
    Failure failure{};
    bool ok() const { return !failure; }
};

// Thrown by the bounded path copies when a path would not fit its variable: the one failure
// that rises through the stages instead of being returned, since every path copy may meet it.
// The driver reports it at the stage's edge; caught as a RunEnd it ends the run with status 1.
struct PathTooLong : RunEnd {
    Failure failure;
};

// Throws PathTooLong with "Path too long (more than `limit` characters): <start><rest>", reported
// on standard error.
[[noreturn]] void path_too_long(const char* start, const char* rest, unsigned long limit);
