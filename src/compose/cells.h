// SPDX-License-Identifier: MIT
// Characters as the framed text holds them: one cell each, with its display columns, in the
// repertoire of the charset the text is written in; made into bytes only when written, where
// a charset without box glyphs gets the frame in plain ASCII.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The charset framed text is read and written in.
enum class Charset {
    Cp437,     // one byte a character and a column, as the DOS readers' replies; frames as CP437 bytes
    Utf8,      // UTF-8, widths in display columns; frames as the Unicode forms of the same glyphs
    EightBit,  // any other charset (ISO-8859-x, KOI8-R, a text that is no UTF-8): one byte a
               // character and a column, kept as it is; frames in ASCII of the same geometry
};

// What tells the charset of a text besides its bytes.
struct CharsetHints {
    std::string_view declared;  // the charset its headers name (Content-Type), or empty
    std::string_view locale;    // the codeset of the user's locale ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968")
};

// The charset a text is framed in, so that the frame is in the text's own charset:
// - a declared UTF-8 is Utf8; a declared CP437 (IBM437) is Cp437; any other declared charset
//   but US-ASCII is EightBit;
// - else a text with bytes above 127 is Utf8 when it is valid UTF-8, whatever the locale (a
//   character cut short by the text's end counts as valid: text may be a stream's first block);
//   else Cp437 in a CP437 locale and EightBit in any other;
// - else (ASCII only) the locale decides: Cp437 for CP437, Utf8 for UTF-8 (and when no locale
//   is known), EightBit for any other, plain ASCII (the C locale) too: mutt and alpine there
//   take back only ASCII, and a Unicode frame would leave as "unknown-8bit" or as '?'.
Charset text_charset(std::string_view text, const CharsetHints& hints);

// One character: a code point (Utf8; an invalid byte b as 0xDC00 + b, written back as b), a
// CP437 byte (Cp437), a byte of the text or a frame glyph's code point (EightBit), and the
// columns it takes.
struct TextCell {
    char32_t ch;
    uint8_t width;
};

constexpr TextCell kBlankTextCell{U' ', 1};

// The longest byte form of one cell.
constexpr size_t kCellBytesMax = 4;

// Reads the next character of text from at (moving at past it) as a cell. Control characters
// never come out: a tab is a blank, and every other one (C0, DEL, C1, bidirectional controls)
// is '?' (in EightBit the bytes 0x80 to 0x9F too: C1 controls in ISO-8859-x). In Utf8 a byte
// that starts no valid sequence is one column and is written back as it was. at < text.size().
TextCell read_cell(std::string_view text, size_t& at, Charset cs);

// The cell of a CP437 glyph byte (a frame or shadow character), in the charset's repertoire.
TextCell glyph_cell(uint8_t byte, Charset cs);

// Writes the bytes of cell into out; returns how many. In EightBit a frame glyph (a code point
// above 255) is written as ASCII: the corners and joints '+', the horizontal lines '-', the
// vertical lines and the arrow '|', the shades, blocks and the square '#'.
size_t cell_bytes(TextCell cell, Charset cs, char (&out)[kCellBytesMax]);
