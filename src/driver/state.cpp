// The program state's one instance and the path-length error.
#include "driver/state.h"

#include "driver/strbuf.h"
#include "platform/console.h"
#include "platform/keyboard.h"

ProgramState kt;

void path_too_long(const char* start, const char* rest) {
    report_stderr("Path too long (more than 79 characters): %s%s\n", start, rest);
    end_run(1);
}

void reset_for_new_run() {
    kt = ProgramState{};
    console_reset();
    keyboard_reset();
    take_stderr_reports();
    take_stdout_reports();
}
