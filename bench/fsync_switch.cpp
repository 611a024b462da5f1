// SPDX-License-Identifier: MIT
// The benchmark binary is linked with --wrap=fsync, so the writer's fsync comes here: it
// syncs unless a benchmark measures the writer without the cost of the sync.
#include "bench_support.h"

extern "C" int __real_fsync(int fd);

namespace {
bool fsync_enabled = true;
}

extern "C" int __wrap_fsync(int fd) { return fsync_enabled ? __real_fsync(fd) : 0; }

void bench::set_fsync_enabled(bool on) { fsync_enabled = on; }
