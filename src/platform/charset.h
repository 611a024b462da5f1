// SPDX-License-Identifier: MIT
// Text between code page 437 and UTF-8, for an editor that works in a UTF-8 locale, and the
// charset of the user's locale.
#pragma once
#include <cstddef>
#include <string_view>

// True when the charset of the user's locale (LC_ALL, LC_CTYPE, LANG) is UTF-8. The program's
// own locale is left as it is.
bool locale_is_utf8();

// Writes the codeset of the user's locale (LC_ALL, LC_CTYPE, LANG) into out (cap bytes,
// terminator included, cut to fit): the part of its name after '.' (up to '@'), as in
// "de_DE.ISO-8859-1" or "C.UTF-8"; for a name without one the codeset of the locale's data
// ("de_DE": "ISO-8859-1"); "ANSI_X3.4-1968" for C and POSIX and when there is no data.
void locale_codeset(char* out, size_t cap);

// Converts the text in from (any charset iconv knows) into to, writing at most cap - 1 bytes
// and a terminator into out, cut before a character that does not fit; a character to lacks,
// and a byte that is not text in from, becomes '?'. Returns the bytes written, or -1 (out
// empty) when iconv knows no conversion between the two. cap must be at least 1.
long convert_charset(std::string_view text, const char* from, const char* to, char* out, size_t cap);

// The most bytes cp437_text_to_utf8 writes for n bytes of text.
constexpr size_t utf8_room(size_t n) { return 3 * n; }

// Writes the UTF-8 form of the n CP437 bytes at in to out (room for utf8_room(n) bytes) and
// returns its length. Byte 0, tab, line feed and carriage return stay as they are; the other
// control bytes (1 to 31 and 127) become their PC glyphs, so that byte 18 of a frame reads ↕
// and comes back as byte 18.
size_t cp437_text_to_utf8(const char* in, size_t n, char* out);

// Turns UTF-8 text back into CP437, piece by piece: a character split between two pieces is
// put together. A character with a CP437 byte becomes that byte (the glyphs of the control
// bytes included); any other character, and every byte that is not part of valid UTF-8,
// becomes '?' and is counted.
class Utf8ToCp437 {
public:
    // Converts the n bytes at in into out, which has room for n + 1 bytes; returns the bytes
    // written.
    size_t feed(const char* in, size_t n, char* out);
    // Ends the text: a character left unfinished becomes one '?'. out has room for 1 byte;
    // returns the bytes written (0 or 1).
    size_t finish(char* out);
    // The characters written as '?' so far.
    long unmapped() const { return unmapped_; }

private:
    char32_t cp_ = 0;   // the character being put together
    int need_ = 0;      // continuation bytes it still needs
    int length_ = 0;    // bytes of its UTF-8 form
    long unmapped_ = 0;
};
