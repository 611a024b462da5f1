// SPDX-License-Identifier: MIT
// Characters as the framed text holds them: one cell each, with its display columns, in the
// repertoire of the charset the text is written in; made into bytes only when written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The charset framed text is read and written in.
enum class Charset {
    Cp437,  // one byte a character and a column, as the DOS readers' replies; frames as CP437 bytes
    Utf8,   // UTF-8, widths in display columns; frames as the Unicode forms of the same glyphs
};

// One character: a code point (Utf8) or a CP437 byte (Cp437), and the columns it takes.
struct TextCell {
    char32_t ch;
    uint8_t width;
};

constexpr TextCell kBlankTextCell{U' ', 1};

// The longest byte form of one cell.
constexpr size_t kCellBytesMax = 4;

// Reads the next character of text from at (moving at past it) as a cell. Control characters
// never come out: a tab is a blank, and every other one (C0, DEL, C1, bidirectional controls)
// is '?'. In Utf8 a byte that starts no valid sequence reads as U+FFFD. at < text.size().
TextCell read_cell(std::string_view text, size_t& at, Charset cs);

// The cell of a CP437 glyph byte (a frame or shadow character), in the charset's repertoire.
TextCell glyph_cell(uint8_t byte, Charset cs);

// Writes the bytes of cell into out; returns how many.
size_t cell_bytes(TextCell cell, Charset cs, char (&out)[kCellBytesMax]);
