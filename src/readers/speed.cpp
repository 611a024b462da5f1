// Placeholder until this stage is built: it ends the run rather than pretend.
#include "readers/speed.h"
#include "platform/run_end.h"

void speed(const char*) { report_stderr("the SpeedRead reader is not built yet\n"); end_run(1); }
void replyfilename(char*) { end_run(1); }
