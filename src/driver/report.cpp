// SPDX-License-Identifier: MIT
// Reporting a failure and ending the run.
#include "driver/report.h"

#include <cassert>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"

// Reports a failure in the way its how asks for: report_and_go_on takes notices and returns,
// end_with takes the other kinds and ends the run.
void report_and_go_on(const Failure& f) {
    assert(f.how == Fail::Notice);
    report_notice("%s", f.text);
}

void end_with(const Failure& f, const char* note) {
    assert(f && f.how != Fail::Notice);
    if (f.how == Fail::Stderr) {
        report_stderr("%s", f.text);
    } else if (f.how == Fail::Stdout) {
        clrscr();
        report_stdout("%s", f.text);
    } else {
        clrscr();
        report("%s", f.text);
        // Keeps the report on the screen until a key comes, before the run ends.
        if (f.how == Fail::ReportAndWait) pause_for_key();
    }
    if (note) report_stderr("%s\n", note);
    end_run(1);
}
