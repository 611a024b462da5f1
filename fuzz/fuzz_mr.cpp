// SPDX-License-Identifier: MIT
// libFuzzer target: the MegaReader and default message reader.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_mr(data, size);
    return 0;
}
