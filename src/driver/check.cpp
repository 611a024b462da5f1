// Placeholder for the configuration check.
#include "driver/check.h"

#include <cstdio>

int run_check(int, char**) {
    std::puts("--check is not built yet");
    return 1;
}
