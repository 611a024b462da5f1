// SPDX-License-Identifier: MIT
// libFuzzer target: the KTAMRO.CFG loader.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_config(data, size);
    return 0;
}
