// Placeholder until this stage is built: it ends the run rather than pretend.
#include "platform/terminal.h"
#include "platform/run_end.h"

std::unique_ptr<Display> make_terminal_display() { return nullptr; }
void terminal_restore() {}
