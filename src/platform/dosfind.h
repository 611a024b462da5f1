// SPDX-License-Identifier: MIT
// DOS find-first/find-next of normal files with DOS wildcard rules.
#pragma once
#include <string>
#include <vector>

// The state of one search; `name` holds the current match's file name.
struct DosFind {
    std::string name;
    std::vector<std::string> matches;
    size_t next = 0;
};

// Starts a search for normal files (regular, not hidden: no leading ".") matching the DOS
// pattern's last component in its directory. Returns false when nothing matches.
bool dos_findfirst(const char* dos_pattern, DosFind& find);
// The next match; false when there is none.
bool dos_findnext(DosFind& find);

// DOS 8.3 wildcard match, case-insensitive: the name and extension (split at the last dot)
// are matched separately; '?' matches one character, or none at the end of its part; '*'
// matches the rest of its part.
bool dos_wildcard_match(const char* pattern, const char* name);
