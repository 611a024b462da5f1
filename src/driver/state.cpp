// The program state's one instance and the path-length error.
#include "driver/state.h"

#include "driver/strbuf.h"

ProgramState kt;

void path_too_long(const char* start, const char* rest) {
    report_stderr("Path too long (more than 79 characters): %s%s\n", start, rest);
    end_run(1);
}
