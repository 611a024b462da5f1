// SPDX-License-Identifier: MIT
// RFC 2047 encoded words ("=?UTF-8?Q?J=C3=BCrgen?=") in a header value or a name, decoded into
// the charset the reply is written in.
#pragma once
#include <cstddef>
#include <string_view>

// Decodes the encoded words of text into charset to (a name iconv knows: "UTF-8",
// "ISO-8859-1") and writes the result into out: at most cap - 1 bytes and a terminator, cut
// before a character that does not fit. Q (with '_' for a blank) and B (base64) words in any
// charset iconv knows ("UTF-8", "iso-8859-1", "UTF-8*en" with a language); the blanks between
// two encoded words go, adjacent words of one charset are converted together (a character
// may be split between them); a character that to lacks becomes '?'. A word that is
// malformed or whose charset iconv does not know, and all other text, are copied as they
// are. Returns the bytes written. cap must be at least 1.
size_t decode_encoded_words(std::string_view text, const char* to, char* out, size_t cap);
