// SPDX-License-Identifier: MIT
// libFuzzer target: the SLMR and OLX reader: its configuration file and the quoted file.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_slmr(data, size);
    return 0;
}
