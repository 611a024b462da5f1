// Placeholder until this stage is built: it ends the run rather than pretend.
#include "compose/filerep.h"
#include "platform/run_end.h"

void format_body(char*, int, int, BodySink&) { report_stderr("the body formatter is not built yet\n"); end_run(1); }
void writefile(char*, const char*, int, const char*, int, const char*, const char*, const char*) { report_stderr("the reply writer is not built yet\n"); end_run(1); }
