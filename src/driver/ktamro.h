// SPDX-License-Identifier: MIT
// The run from start to exit: command line, configuration, screens, adapters, writer, editor.
#pragma once

#include "core/config.h"

// The directories a run starts from, as DOS paths.
struct RunDirs {
    char current[80] = {};  // the current directory
    char parent[80] = {};   // the directory that holds it ("C:" for "C:\MAIL" and "C:\")
};

// True when the first argument holds the /ccmail switch: KTAMRO.CFG is then not read.
bool ccmail_call(int argc, const char* const* argv);

// The start of the run: the directories into dirs, the cleared screen, and the configuration
// (KTAMRO.CFG, or the reader name "CCMAIL" alone for /ccmail). A configuration that cannot be
// loaded is reported and ends the run with status 1.
Config start_up(int argc, const char* const* argv, RunDirs& dirs);

// Hands config and dirs to the readers, which still take them from the program state.
void keep_config(const Config& config, const RunDirs& dirs);

// Runs the whole sequence for the command line (argv[1..argc-1]); returns the exit status.
// A stage that ends the run throws RunEnd.
int ktamro_run(int argc, const char* const* argv);
