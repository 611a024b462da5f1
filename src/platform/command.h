// The command interpreter: runs one command line and waits for it.
#pragma once
#include <string>

// Hands the terminal back, runs the command line through /bin/sh and waits. The program
// word is resolved as COMMAND.COM would (case-insensitively, current directory then PATH,
// with or without .BAT/.EXE/.COM; a .BAT file runs as a shell script); words that are DOS
// paths are passed as quoted host paths. Returns the command's exit status, or -1.
int dos_system(const char* cmdline);

// The /bin/sh command line dos_system would run for cmdline ("" for an empty one).
std::string dos_command_line(const char* cmdline);

// The host path of the program a DOS command line runs, found as dos_system finds it; "" when
// there is none.
std::string dos_program_path(const char* cmdline);

// Hands the terminal back, runs a /bin/sh command line as it is and waits, as dos_system
// does. Returns the command's exit status, or -1.
int shell_system(const std::string& line);

// word as one /bin/sh word in single quotes: blanks, quotes, $ and globs stay plain.
std::string shell_quoted(const std::string& word);
