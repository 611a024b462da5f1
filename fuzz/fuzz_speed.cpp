// SPDX-License-Identifier: MIT
// libFuzzer target: the SpeedRead reader: $REPLY.SR, SET1.SR and the numbered replies.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_speed(data, size);
    return 0;
}
