// SPDX-License-Identifier: MIT
// The run from start to exit: command line, configuration, screens, adapters, writer, editor.
#pragma once

#include "core/config.h"
#include "core/failure.h"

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

struct ReaderEntry;
// The editor step's program, looked for before anything is written: a failure with the trust
// report when it is one that others may change (see dos_command), else none. host is the
// reader the configuration names (nullptr for the default).
Failure untrusted_editor(int argc, const char* const* argv, const ReaderEntry* host, const Config& config);

// Runs the whole sequence for the command line (argv[1..argc-1]); returns the exit status.
// A stage that ends the run throws RunEnd.
int ktamro_run(int argc, const char* const* argv);
