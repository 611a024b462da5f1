// SPDX-License-Identifier: MIT
// Ending the run with status 1 after a report: the one way a stage gives up.
#pragma once

#include "core/failure.h"

// Reports fmt (printf-style, with the line ends the report wants) as `how` says and ends the
// run with status 1. Never returns.
[[noreturn]] void fail_run(Fail how, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
