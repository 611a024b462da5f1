// SPDX-License-Identifier: MIT
// Failure reports and the end of the run that follows them.
#include "core/fail.h"

#include <cstdarg>
#include <cstdio>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"

void fail_run(Fail how, const char* fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    clrscr();
    if (how == Fail::Stdout) {
        report_stdout("%s", text);
    } else {
        report("%s", text);
        if (how == Fail::ReportAndWait) pause_for_key();
    }
    end_run(1);
}
