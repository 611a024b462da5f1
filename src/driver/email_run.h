// SPDX-License-Identifier: MIT
// ktamro --email FILE: an e-mail program's draft framed in place, then the user's editor on it.
#pragma once

// True when the command line asks for the e-mail mode: its first argument is --email.
bool is_email_call(int argc, const char* const* argv);

// The e-mail run: reads the draft named after --email (a host path), frames its quote with the
// styles of the menus (or of --frame and --shadow), replaces the draft with the reply and runs
// the user's editor on it. A draft with nothing to frame, and a run started by K-Tamro's own
// editor step, go to the editor with no screen. Returns the editor's exit status; 1 when no
// editor could be started; 2 for a mistake on the command line. Reads no KTAMRO.CFG.
int email_run(int argc, char** argv);

// For --check --email FILE (argv[1] is --email): prints what a run would do with the draft
// and the editor it would start; draws no screen and writes nothing. Returns 0 when the draft
// can be read (or is missing: a run passes it to the editor), 1 when it cannot be read, 2 for
// a mistake on the command line.
int check_email(int argc, char** argv);
