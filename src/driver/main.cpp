// Program entry: run once, catch the end of the run, restore the terminal, return the status.
#include "driver/ktamro.h"
#include "driver/user_options.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
    int status = 0;
    if (handle_user_option(argc, argv, status)) return status;
    try {
        platform_start();
        status = ktamro_run(argc, argv);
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
