// SPDX-License-Identifier: MIT
// Putting back everything a run leaves behind, for tests, fuzzers and benchmarks that run the
// program's parts many times in one process.
#pragma once

// Resets the console and screen, the drive roots and current directory
// read by the DOS paths, a scan code owed by the keyboard, a caught signal, the previews'
// saved screens and the kept reports.
void reset_for_new_run();
