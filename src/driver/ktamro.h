// SPDX-License-Identifier: MIT
// The run from start to exit: command line, configuration, screens, adapters, writer, editor.
#pragma once

// Loads KTAMRO.CFG from the parent directory work_path, else from the current directory
// curr_path, into the program state; qconfig receives the path tried last.
// Ends the run with status 1 when neither opens or [WORK DIRECTORY] is missing.
void load_config(const char* work_path, const char* curr_path, char (&qconfig)[80]);

// The start of the run: cmdfile, the current directory into curr_path, its parent into
// kt.work_path, the cleared screen, and the configuration (skipped for "/ccmail").
void start_up(int argc, const char* const* argv, char (&curr_path)[80], char (&qconfig)[80]);

// Runs the whole sequence for the command line (argv[1..argc-1]); returns the exit status.
// A stage that ends the run throws RunEnd.
int ktamro_run(int argc, const char* const* argv);
