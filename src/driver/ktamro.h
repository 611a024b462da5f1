// The run from start to exit: command line, configuration, screens, adapters, writer, editor.
#pragma once

// Loads KTAMRO.CFG from the parent directory work_path, else from the current directory
// curr_path, into the program state; qconfig (80 bytes) receives the path tried last.
// Ends the run with status 1 when neither opens or [WORK DIRECTORY] is missing.
void load_config(const char* work_path, const char* curr_path, char* qconfig);

// The start of the run: cmdfile, the current directory into curr_path, its parent into
// kt.work_path, the cleared screen, and the configuration (skipped for "/ccmail").
void start_up(int argc, const char* const* argv, char (&curr_path)[80], char (&qconfig)[80]);

// Called after each adapter has run, with its name ("SPEED", "SLMR", "OLX", "BLUE WAVE",
// "MEGAREAD" or "default").
using AdapterHook = void (*)(const char* adapter, void* ctx);

// Runs every adapter whose name occurs in the reader name, in order, or the default reader
// when none does. curr_path gets a trailing backslash for the adapters that want one.
void run_adapters(char (&curr_path)[80], int argc, const char* const* argv, AdapterHook hook = nullptr,
                  void* ctx = nullptr);

// Runs the whole sequence for the command line (argv[1..argc-1]); returns the exit status.
// A stage that ends the run throws RunEnd.
int ktamro_run(int argc, const char* const* argv);
