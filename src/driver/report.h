// SPDX-License-Identifier: MIT
// The one place a failure is reported and the run ended: the stages below the driver return
// what went wrong, and the driver hands it here.
#pragma once

#include "core/failure.h"

// Reports f as its `how` says (the window cleared first, but for Fail::Stderr; a key awaited
// for Fail::ReportAndWait) and throws RunEnd with status 1, which main catches. f must be a
// failure, not a Fail::Notice.
// A note, when given, follows on standard error as a line of its own, after the key wait.
[[noreturn]] void end_with(const Failure& f, const char* note = nullptr);

// Reports f, a Fail::Notice, as a notice (report_notice) for a run that goes on: a stage that
// failed without ending the run, such as a draft that could not be replaced.
void report_and_go_on(const Failure& f);

// Runs stage(); a path too long for its variable, thrown from inside it, is reported through
// end_with. Returns what stage returns.
template <typename F>
auto reporting_paths(F&& stage) -> decltype(stage()) {
    try {
        return stage();
    } catch (const PathTooLong& e) {
        end_with(e.failure);
    }
}
