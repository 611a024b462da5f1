// Placeholder until this stage is built: it ends the run rather than pretend.
#include "screen/openscr.h"
#include "platform/run_end.h"

int opening_screen() { return 0; }
