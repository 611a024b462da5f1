// SPDX-License-Identifier: MIT
// What the host tells about the user and the run: standard input, and the user's name in the
// password file.
#pragma once
#include <cstddef>

// True when standard input is a terminal.
bool stdin_is_terminal();

// The user's full name: the first comma-separated part of the comment field of the entry of
// the real user id in /etc/passwd, written into out (cap bytes, terminator included; a longer
// name is cut before a UTF-8 character that does not fit). False, with out empty, when there
// is no such entry, its name is empty or it is the login name itself (root's "root").
bool user_full_name(char* out, size_t cap);

// The same, from the entry of uid in the password file at passwd_path.
bool user_full_name_from(const char* passwd_path, unsigned uid, char* out, size_t cap);
