// Placeholder until this stage is built: it ends the run rather than pretend.
#include "screen/menus.h"
#include "platform/run_end.h"

void do_menu() { report_stderr("the menus are not built yet\n"); end_run(1); }
int border_menu() { return 0; }
int shadow_menu() { return 0; }
