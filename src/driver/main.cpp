// SPDX-License-Identifier: MIT
// Program entry: run once, catch the end of the run, restore the terminal, return the status.
#include "driver/email_run.h"
#include "driver/ktamro.h"
#include "driver/user_options.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "platform/signals.h"

namespace {

// A run of the e-mail mode or of a reader's editor step.
int run(int argc, char** argv) {
    if (is_email_call(argc, argv)) return email_run(argc, argv);  // it starts the screens only when it shows them
    platform_start();
    return ktamro_run(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    // In every mode a signal is only noted, and acted on where the run can tell what it did.
    install_signal_handlers();
    try {
        if (!handle_user_option(argc, argv, status)) status = run(argc, argv);
    } catch (const RunEnd& end) {
        status = end.status;
    } catch (...) {
        report_stderr("internal error\n");
        status = 1;
    }
    platform_finish();
    reraise_caught_signal();
    return status;
}
