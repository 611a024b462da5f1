// SPDX-License-Identifier: MIT
// Reporting a failure and ending the run.
#include "driver/report.h"

#include <cassert>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"

void end_with(const Failure& f) {
    assert(f);
    if (f.how == Fail::Stderr) {
        report_stderr("%s", f.text);
        end_run(1);
    }
    clrscr();
    if (f.how == Fail::Stdout) {
        report_stdout("%s", f.text);
    } else {
        report("%s", f.text);
        if (f.how == Fail::ReportAndWait) getch_plain();
    }
    end_run(1);
}
