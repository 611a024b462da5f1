// SPDX-License-Identifier: MIT
// libFuzzer target: the key decoder on arbitrary terminal bytes and pauses.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_keys(data, size);
    return 0;
}
