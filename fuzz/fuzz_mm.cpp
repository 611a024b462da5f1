// SPDX-License-Identifier: MIT
// libFuzzer target: the MultiMail reader, its quote file.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_mm(data, size);
    return 0;
}
