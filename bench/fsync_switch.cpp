// The benchmark binaries are linked with --wrap=fsync, so the writer's fsync comes here: it
// syncs unless a benchmark measures the writer without the cost of the sync, or the binary
// is ktamro_nosync, the whole program whose replies are never synced.
#include "bench_support.h"

extern "C" int __real_fsync(int fd);

namespace {
#ifdef KTAMRO_BENCH_NO_FSYNC
bool fsync_enabled = false;  // ktamro_nosync: every reply written as a new one, without a sync
#else
bool fsync_enabled = true;
#endif
}  // namespace

extern "C" int __wrap_fsync(int fd) { return fsync_enabled ? __real_fsync(fd) : 0; }

void bench::set_fsync_enabled(bool on) { fsync_enabled = on; }
