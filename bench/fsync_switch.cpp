// SPDX-License-Identifier: MIT
// The benchmark binary is linked with --wrap=fdatasync, so the writer's sync comes here: it
// syncs unless a benchmark measures the writer without the cost of the sync.
#include "bench_support.h"

extern "C" int __real_fdatasync(int fd);

namespace {
bool fsync_enabled = true;
}

extern "C" int __wrap_fdatasync(int fd) { return fsync_enabled ? __real_fdatasync(fd) : 0; }

void bench::set_fsync_enabled(bool on) { fsync_enabled = on; }
