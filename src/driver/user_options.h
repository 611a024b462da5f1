// SPDX-License-Identifier: MIT
// Options for people at a shell (--help, --version, --check, --show, --frame, --shadow); a
// reader never passes them.
#pragma once

// Handles argv[1] when it is one of the options, setting status; returns false otherwise.
bool handle_user_option(int argc, char** argv, int& status);
