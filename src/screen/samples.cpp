// Placeholder until this stage is built: it ends the run rather than pretend.
#include "screen/samples.h"
#include "platform/run_end.h"

void sample_menu() {}
int sample1() { return 1; }
int sample2() { return 1; }
int sample3() { return 1; }
int sample4() { return 1; }
int sample5() { return 1; }
int sample6() { return 1; }
