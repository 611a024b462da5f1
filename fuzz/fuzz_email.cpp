// SPDX-License-Identifier: MIT
// libFuzzer target: the e-mail draft reader and the framed reply in either charset.
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_email(data, size);
    return 0;
}
