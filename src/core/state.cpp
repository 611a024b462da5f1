// SPDX-License-Identifier: MIT
// The program state's one instance.
#include "core/state.h"

ProgramState kt;
