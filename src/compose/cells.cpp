// SPDX-License-Identifier: MIT
// Cells: reading characters of either charset, CP437 glyphs in either, and their bytes.
#include "compose/cells.h"

#include "core/utf8.h"
#include "platform/cp437.h"

namespace {

// What a character becomes in framed text: a tab a blank, a control character '?'.
char32_t made_safe(char32_t ch) {
    if (ch == U'\t') return U' ';
    return is_control_char(ch) ? U'?' : ch;
}

}  // namespace

TextCell read_cell(std::string_view text, size_t& at, Charset cs) {
    if (cs == Charset::Cp437) {
        const auto byte = static_cast<unsigned char>(text[at++]);
        // Bytes above 127 are CP437 characters; only the ASCII controls are controls here.
        const char32_t ch = byte < 0x80 ? made_safe(byte) : byte;
        return {ch, 1};
    }
    const Utf8Char c = utf8_decode(text.substr(at));
    const char32_t ch = made_safe(c.cp);
    const int width = ch == c.cp ? display_width_at(text, at) : display_width(ch);
    at += c.len;
    return {ch, static_cast<uint8_t>(width)};
}

TextCell glyph_cell(uint8_t byte, Charset cs) {
    if (cs == Charset::Cp437) return {byte, 1};
    return {cp437_to_unicode(byte), 1};
}

size_t cell_bytes(TextCell cell, Charset cs, char (&out)[kCellBytesMax]) {
    if (cs == Charset::Cp437) {
        out[0] = static_cast<char>(cell.ch);
        return 1;
    }
    char utf8[kUtf8Max];
    const size_t n = utf8_encode(cell.ch, utf8);
    for (size_t i = 0; i < n; ++i) out[i] = utf8[i];
    return n;
}
