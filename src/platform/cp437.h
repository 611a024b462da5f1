// SPDX-License-Identifier: MIT
// Code page 437: the glyph shown for each screen byte, and the byte of a typed character.
#pragma once
#include <cstddef>
#include <cstdint>

// The Unicode code point shown for a CP437 byte. Byte 0 shows as a blank; the control bytes
// 1 to 31 and 127 show as their PC glyphs (smiling face ... house).
char32_t cp437_to_unicode(uint8_t byte);

// The CP437 byte of a code point, or -1 when code page 437 has none. Code points below 128
// are returned as they are; the glyphs of the control bytes are not taken back (a typed ♪
// must not read as Enter), so only bytes 128 to 255 come from non-ASCII code points.
int unicode_to_cp437(char32_t cp);

// The longest UTF-8 form of a glyph: every one lies in the Basic Multilingual Plane.
constexpr size_t kCp437Utf8Max = 3;

// Writes the UTF-8 form of the byte's glyph into out (no terminator); returns its length.
size_t cp437_to_utf8(uint8_t byte, char (&out)[kCp437Utf8Max]);
