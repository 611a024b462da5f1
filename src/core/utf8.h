// SPDX-License-Identifier: MIT
// UTF-8 text: decoding, encoding, cuts at character boundaries and display columns.
#pragma once
#include <cstddef>
#include <string_view>

// The replacement character, given for every byte that starts no valid UTF-8 sequence.
constexpr char32_t kReplacementChar = 0xFFFD;

// The longest UTF-8 form of a code point.
constexpr size_t kUtf8Max = 4;

// One character read from UTF-8 text.
struct Utf8Char {
    char32_t cp;  // the code point; kReplacementChar for an invalid byte
    size_t len;   // bytes it took: 1 to 4, and 1 for an invalid byte (never 0 on a non-empty text)
};

// Decodes the character at the start of text, which must not be empty. Overlong forms,
// surrogates, code points above U+10FFFF and truncated sequences are invalid: their first
// byte decodes as kReplacementChar and the next read starts at the byte after it.
Utf8Char utf8_decode(std::string_view text);

// Writes the UTF-8 form of cp into out (no terminator) and returns its length. A surrogate
// or a value above U+10FFFF is written as kReplacementChar.
size_t utf8_encode(char32_t cp, char (&out)[kUtf8Max]);

// The length of the longest prefix of text that is at most max bytes long and does not end
// inside a multi-byte sequence; a byte that starts no valid sequence counts as one character.
size_t utf8_cut(std::string_view text, size_t max);

// The columns a terminal gives cp: 0 for combining marks and other zero-width characters, 2
// for East Asian wide and fullwidth characters and emoji, 1 for everything else. Control
// characters have no width of their own (0); callers replace them before they are shown.
int display_width(char32_t cp);

// The columns the character at byte at of text adds to the line, as a terminal draws its
// grapheme cluster: display_width, except that an emoji after a zero width joiner that
// follows an emoji adds none (a ZWJ sequence such as the woman farmer is 2), VS16 after a
// narrow emoji adds 1 (the red heart with VS16 is 2), and a skin tone after an emoji adds
// none. A regional indicator is 1, so a flag (a pair) is 2. at < text.size() and starts a
// character; an invalid byte is the width of kReplacementChar.
int display_width_at(std::string_view text, size_t at);

// The columns of a whole text by display_width_at; control characters count 0.
int text_columns(std::string_view text);

// True for the characters no line of ours may hold: C0 and C1 controls, DEL, and the
// bidirectional embeddings, overrides and isolates (they would move the frame's right side).
bool is_control_char(char32_t cp);
