// SPDX-License-Identifier: MIT
// Options for people at a shell (--help, --version, --check, --show, --email, and --frame,
// --shadow for the filter); a reader never passes them. The options are the table of options.h.
#pragma once
#include "driver/options.h"

// Handles the command line when it holds one of the options: a command as the first argument
// runs (but --email, which the run itself handles), an unknown "--" word anywhere is reported,
// --frame or --shadow without a command frame standard input. Sets status and returns true
// when the program ends with it; false when the run goes on.
bool handle_user_option(int argc, char** argv, int& status);

// The commands of the table, each given main's argc and argv (argv[1] is the command).
// --check: what a run with the remaining arguments would do (run_check's status).
OptionOutcome run_check_option(int argc, char** argv);
// --show FILE: the file as UTF-8 (show_file's status); 2 after a report for any other count.
OptionOutcome run_show_option(int argc, char** argv);
// --email: not done here; the run frames the draft.
OptionOutcome run_email_option(int argc, char** argv);
// --help, -h: the help text, status 0.
OptionOutcome run_help_option(int argc, char** argv);
// --version: "ktamro VERSION", status 0.
OptionOutcome run_version_option(int argc, char** argv);
