// SPDX-License-Identifier: MIT
// Program entry: run once, catch the end of the run, restore the terminal, return the status.
#include "driver/email_run.h"
#include "driver/ktamro.h"
#include "driver/user_options.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
    int status = 0;
    if (handle_user_option(argc, argv, status)) return status;
    try {
        if (is_email_call(argc, argv)) {
            status = email_run(argc, argv);  // it starts the screens only when it shows them
        } else {
            platform_start();
            status = ktamro_run(argc, argv);
        }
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
