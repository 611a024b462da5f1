// SPDX-License-Identifier: MIT
// The libFuzzer main of every target: fuzz/CMakeLists.txt compiles it once per target with
// KTAMRO_FUZZ_ENTRY naming that target's entry function in targets.h.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KTAMRO_FUZZ_ENTRY(data, size);
    return 0;
}
