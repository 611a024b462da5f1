// SPDX-License-Identifier: MIT
// libFuzzer target: the body formatter and the reply writer, every frame and shadow style.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_writer(data, size);
    return 0;
}
