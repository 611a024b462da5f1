// SPDX-License-Identifier: MIT
// libFuzzer target: the Blue Wave reader, its reply file named or searched.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_bw(data, size);
    return 0;
}
