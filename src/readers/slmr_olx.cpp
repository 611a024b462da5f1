// Placeholder until this stage is built: it ends the run rather than pretend.
#include "readers/slmr_olx.h"
#include "platform/run_end.h"

void slmrolx(const char*, const char*) { report_stderr("the SLMR/OLX reader is not built yet\n"); end_run(1); }
