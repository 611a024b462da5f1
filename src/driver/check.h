// SPDX-License-Identifier: MIT
// The configuration check: what a run with the given arguments would read and write.
#pragma once

// argv[0] stands for the program; argv[1..] are the run's arguments. Prints a plain-text
// account to standard output and returns 0 when a run would find its files, else 1.
int run_check(int argc, char** argv);
