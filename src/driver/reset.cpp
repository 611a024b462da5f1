// SPDX-License-Identifier: MIT
// One reset of everything a run leaves behind.
#include "driver/reset.h"

#include "platform/console.h"
#include "platform/dospath.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "screen/samples.h"

void reset_for_new_run() {
    console_reset();
    dos_paths_reset();
    keyboard_reset();
    samples_reset();
    signals_reset();
    take_stderr_reports();
    take_stdout_reports();
}
