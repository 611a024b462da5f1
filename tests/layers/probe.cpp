// SPDX-License-Identifier: MIT
// A source file of one layer that includes one header (both chosen by tests/layers/CMakeLists.txt):
// it compiles only when the header's layer lies at or below the file's own.
#include KTAMRO_PROBE_HEADER
