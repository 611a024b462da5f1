// SPDX-License-Identifier: MIT
// The groups of a followup's Newsgroups: field, as the sentence names them.
#pragma once
#include <cstddef>
#include <string_view>

// Writes the groups of a Newsgroups: value ("comp.misc,rec.gardens"; commas, blanks and
// control characters, a zero byte too, between them) into out joined by ", " ("comp.misc, rec.gardens"), as many whole groups as
// fit cap - 1 bytes, the first one cut before a UTF-8 character that does not fit; out ends in
// a zero byte. Returns the bytes of the first group, 0 (out empty) when value names none.
// cap must be at least 1.
size_t join_newsgroups(std::string_view value, char* out, size_t cap);
