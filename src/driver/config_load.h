// SPDX-License-Identifier: MIT
// The KTAMRO.CFG loader: where the file is looked for, and its keys read into a Config.
#pragma once

#include "core/config.h"
#include "core/failure.h"

// Loads KTAMRO.CFG from the parent directory `parent`, else from the current directory
// `current` (DOS paths), else from the user's own directory ($XDG_CONFIG_HOME/ktamro or
// ~/.config/ktamro). Only the file's first 240 characters are read; every character but the
// last is upper-cased, and each key of kConfigKeys takes the text after it up to its line's end.
// The value's path is the file read. Fails ("Error opening", a key wait) when none opens, with
// path then the place tried last; fails when [WORK DIRECTORY] is missing or a used value is
// longer than its capacity.
Result<Config> load_config(const char* parent, const char* current);

struct DosFile;

// Reads the first 240 characters of the open KTAMRO.CFG f into text and upper-cases every one
// but the last (normally the final line feed). Returns the characters read.
int read_config_text(DosFile& f, char (&text)[241]);

// Reads the keys of kConfigKeys from text (len characters, already upper-cased) into config.
// Fails when [WORK DIRECTORY] is missing (the keys after it are then not read) or a used value
// is longer than its capacity (the report names cfg_path).
Failure read_config_keys(const char* text, int len, const char* cfg_path, Config& config);
