// SPDX-License-Identifier: MIT
// The command interpreter: runs one command line as COMMAND.COM would and waits for it.
#pragma once
#include <string>

// A command line as dos_system runs it.
struct DosCommand {
    std::string line;   // the /bin/sh command line; empty when the command cannot be started
    std::string error;  // why it cannot be started, naming the program word or file; else empty
    bool pipe = false;  // the line holds a | between programs
    bool untrusted = false;  // it cannot start because its program is one others may change
};

// Translates a command line. It is split on blanks; the redirections COMMAND.COM knows (<, >,
// >>, |) stay operators, and every other word goes to the shell as one quoted word, so quotes,
// $, backticks, ;, & and globs are plain characters. Words that are DOS paths (a drive letter
// and colon, or a backslash) become their host paths. Each program word (the first, and the
// one after each |) must name a regular file: a bare word is looked for, case-insensitively and
// also with .BAT, .EXE or .COM, in the absolute directories of PATH and then in the directory
// of the KTAMRO.CFG given to dos_set_config_file, never in the current directory unless the
// word names it (.\KTEDIT.BAT). A program needs its execute bit; a .BAT file, which runs as a
// shell script, must be readable. A .BAT file, and any program found beside KTAMRO.CFG, must
// be trusted as KTAMRO.CFG is (trust_file); one that is not is refused with untrusted set and
// the trust report as the error.
DosCommand dos_command(const char* cmdline);

// dos_command(cmdline).line: the /bin/sh command line, "" when it cannot be started.
std::string dos_command_line(const char* cmdline);

// Hands the terminal back, runs the command line through /bin/sh and waits as system(3) does
// (signals: see run_child); a single program takes the shell's place, so that the signals
// passed on reach it. Returns the command's exit status, or -1 when it did not run or
// did not exit; when it cannot be started, error (if given) receives why.
int dos_system(const char* cmdline, std::string* error = nullptr);

// The KTAMRO.CFG the run loaded, as a DOS path: its directory is the second place a bare
// program word is looked for. "" forgets it.
void dos_set_config_file(const char* dos_path);

// The same for the KTAMRO.CFG at host_path (a host path: the user's own file has no DOS
// path); "" forgets it.
void host_set_config_file(const std::string& host_path);

// The host path of the program a DOS command line starts, found as dos_command finds it; ""
// when it cannot be started.
std::string dos_program_path(const char* cmdline);

// Hands the terminal back, runs a /bin/sh command line as it is and waits, as dos_system
// does. Returns the command's exit status, or -1 when it did not run or did not exit.
int shell_system(const std::string& line);

// word as one /bin/sh word in single quotes: blanks, quotes, $ and globs stay plain.
std::string shell_quoted(const std::string& word);
