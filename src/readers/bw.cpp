// Placeholder until this stage is built: it ends the run rather than pretend.
#include "readers/bw.h"
#include "platform/run_end.h"

void bluewave(const char*) { report_stderr("the Blue Wave reader is not built yet\n"); end_run(1); }
int get_date() { return 8; }
int get_addr(int pos) { return pos; }
void get_adde(int) {}
