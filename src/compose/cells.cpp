// SPDX-License-Identifier: MIT
// Cells: reading characters of each charset, CP437 glyphs in each, and their bytes; the ASCII
// form of the frame glyphs for the charsets that have none.
#include "compose/cells.h"

#include <initializer_list>

#include "core/utf8.h"
#include "platform/cp437.h"

namespace {

// What a character becomes in framed text: a tab a blank, a control character '?'.
char32_t made_safe(char32_t ch) {
    if (ch == U'\t') return U' ';
    return is_control_char(ch) ? U'?' : ch;
}

// An invalid byte of UTF-8 text, kept so that it is written back unchanged.
constexpr char32_t kRawByte = 0xDC00;
bool is_raw_byte(char32_t ch) { return ch >= kRawByte + 0x80 && ch <= kRawByte + 0xFF; }

// The ASCII form of a frame glyph, for a charset with no box drawing characters.
char ascii_glyph(char32_t ch) {
    switch (ch) {
    case U'─': case U'═': return '-';
    case U'│': case U'║': case U'↕': return '|';
    default: break;
    }
    if (ch >= 0x2500 && ch <= 0x257F) return '+';  // corners and joints
    if ((ch >= 0x2580 && ch <= 0x259F) || ch == U'■') return '#';  // blocks, shades, the square
    return '?';
}

// A charset's name as compared: lower case, without '-', '_' and blanks.
bool charset_is(std::string_view name, std::initializer_list<const char*> forms) {
    char plain[24];
    size_t n = 0;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        if (n == sizeof plain) return false;
        plain[n++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const char* form : forms)
        if (std::string_view(plain, n) == form) return true;
    return false;
}

bool names_utf8(std::string_view name) { return charset_is(name, {"utf8"}); }
bool names_cp437(std::string_view name) { return charset_is(name, {"cp437", "ibm437", "437", "cspc8codepage437"}); }
bool names_ascii(std::string_view name) {
    return charset_is(name, {"ansix3.41968", "usascii", "ascii", "us", "iso646us"});
}

// A character begun at the start of rest that the text's end cuts short: a block read from a
// stream may end inside one.
bool cut_at_the_end(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    const size_t need = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (need == 0 || rest.size() >= need) return false;
    for (size_t i = 1; i < rest.size(); ++i)
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return false;
    return true;
}

// The text holds a byte above 127; valid_utf8 tells whether all of it is valid UTF-8.
bool has_high_bytes(std::string_view text, bool& valid_utf8) {
    bool high = false;
    valid_utf8 = true;
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        high = true;
        const Utf8Char c = utf8_decode(text.substr(at));
        if (c.cp == kReplacementChar && c.len == 1) {
            valid_utf8 = cut_at_the_end(text.substr(at));
            return true;
        }
        at += c.len;
    }
    return high;
}

}  // namespace

Charset text_charset(std::string_view text, const CharsetHints& hints) {
    if (!hints.declared.empty() && !names_ascii(hints.declared)) {
        if (names_utf8(hints.declared)) return Charset::Utf8;
        return names_cp437(hints.declared) ? Charset::Cp437 : Charset::EightBit;
    }
    bool valid_utf8 = true;
    if (has_high_bytes(text, valid_utf8) && valid_utf8) return Charset::Utf8;
    if (names_cp437(hints.locale)) return Charset::Cp437;
    if (!valid_utf8) return Charset::EightBit;
    return names_utf8(hints.locale) || hints.locale.empty() ? Charset::Utf8 : Charset::EightBit;
}

TextCell read_cell(std::string_view text, size_t& at, Charset cs) {
    if (cs == Charset::Cp437) {
        const auto byte = static_cast<unsigned char>(text[at++]);
        // Bytes above 127 are CP437 characters; only the ASCII controls are controls here.
        const char32_t ch = byte < 0x80 ? made_safe(byte) : byte;
        return {ch, 1};
    }
    if (cs == Charset::EightBit) {
        const auto byte = static_cast<unsigned char>(text[at++]);
        return {byte < 0xA0 ? made_safe(byte) : byte, 1};
    }
    const Utf8Char c = utf8_decode(text.substr(at));
    if (c.cp == kReplacementChar && c.len == 1)
        return {kRawByte + static_cast<unsigned char>(text[at++]), 1};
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
    if (cs == Charset::EightBit) {
        out[0] = cell.ch < 0x100 ? static_cast<char>(cell.ch) : ascii_glyph(cell.ch);
        return 1;
    }
    if (is_raw_byte(cell.ch)) {
        out[0] = static_cast<char>(cell.ch - kRawByte);
        return 1;
    }
    char utf8[kUtf8Max];
    const size_t n = utf8_encode(cell.ch, utf8);
    for (size_t i = 0; i < n; ++i) out[i] = utf8[i];
    return n;
}
