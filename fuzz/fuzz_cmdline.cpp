// SPDX-License-Identifier: MIT
// libFuzzer target: the editor's command line mapped to a /bin/sh command line.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_cmdline(data, size);
    return 0;
}
