// SPDX-License-Identifier: MIT
// The charset rule for framed text, and the cells of the 8-bit charsets: their bytes kept,
// the frame's glyphs in ASCII.
#include "compose/cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The table fixes an order of precedence. A declared charset decides first, except US-ASCII, which
// counts as none; then valid UTF-8 beyond ASCII wins over the locale; plain ASCII is left to the
// locale, so "Hello" is UTF-8 under a UTF-8 locale and 8-bit under ISO-8859-15.
TEST(CellsTest, TheFrameIsInTheTextsCharset) {
    struct Case {
        const char* name;
        std::string text;
        const char* declared;
        const char* locale;
        Charset want;
    };
    // The split literals matter: in "\xDF" "e" the gap ends the hex escape, which would otherwise
    // take the e as one more digit.
    const Case cases[] = {
        {"UTF-8 text, any locale", "Grüße", "", "ISO-8859-1", Charset::Utf8},
        {"UTF-8 text, the C locale", "Grüße", "", "ANSI_X3.4-1968", Charset::Utf8},
        {"a first block that ends inside a character", "Grüße ✓ \xE2\x9C", "", "ISO-8859-1", Charset::Utf8},
        {"a first block that ends inside a four-byte one", "日本 \xF0\x9F\x98", "", "ISO-8859-1", Charset::Utf8},
        {"but a broken character before the end is no UTF-8", "a\xE2\x9C b", "", "ISO-8859-1", Charset::EightBit},
        {"and a lone continuation byte at the end neither", "Grüße\x9C", "", "UTF-8", Charset::EightBit},
        {"Latin-1 text in a UTF-8 locale is no UTF-8", "Gr\xFC\xDF" "e", "", "UTF-8", Charset::EightBit},
        {"Latin-1 text in a Latin-1 locale", "Gr\xFC\xDF" "e", "", "ISO-8859-1", Charset::EightBit},
        {"declared UTF-8 wins over the bytes", "Gr\xFC\xDF" "e", "utf-8", "ISO-8859-1", Charset::Utf8},
        {"declared Latin-1 wins over valid UTF-8", "Grüße", "iso-8859-1", "UTF-8", Charset::EightBit},
        {"declared US-ASCII says nothing", "Grüße", "us-ascii", "ISO-8859-1", Charset::Utf8},
        {"declared IBM437", "x", "IBM437", "UTF-8", Charset::Cp437},
        {"a CP437 locale", "caf\x82", "", "CP437", Charset::Cp437},
        {"ASCII in a UTF-8 locale", "Hello", "", "UTF-8", Charset::Utf8},
        {"ASCII in a Latin-1 locale", "Hello", "", "ISO-8859-15", Charset::EightBit},
        {"ASCII in the C locale", "Hello", "", "ANSI_X3.4-1968", Charset::EightBit},
        {"ASCII with no locale known", "Hello", "", "", Charset::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_charset(c.text, CharsetHints{c.declared, c.locale}), c.want);
    }
}

TEST(CellsTest, EightBitKeepsBytesAndDrawsGlyphsInAscii) {
    const std::string text = "caf\xE9 \xFF\x85";
    std::string back;
    // The loop has no step of its own: read_cell has to move at past the bytes it took, or the
    // loop would not end.
    for (size_t at = 0; at < text.size();) {
        const TextCell c = read_cell(text, at, Charset::EightBit);
        EXPECT_EQ(c.width, 1);
        char out[kCellBytesMax];
        // cell_bytes fills out and returns how many bytes it wrote; append needs that length
        // because out is not treated as a terminated string.
        back.append(out, cell_bytes(c, Charset::EightBit, out));
    }
    EXPECT_EQ(back, "caf\xE9 \xFF?");  // 0x85 is a C1 control in ISO-8859
    struct Glyph {
        uint8_t cp437;
        char ascii;
    };
    // Corners and tees become +, horizontal strokes -, vertical ones | and shades and blocks #; a
    // character that is ASCII already stays itself.
    const Glyph glyphs[] = {
        {0xC9, '+'}, {0xBB, '+'}, {0xDA, '+'}, {0xD5, '+'}, {0xC2, '+'}, {0xCD, '-'}, {0xC4, '-'},
        {0xBA, '|'}, {0xB3, '|'}, {0x12, '|'}, {0xB0, '#'}, {0xB1, '#'}, {0xB2, '#'}, {0xDB, '#'},
        {0xDF, '#'}, {0xFE, '#'}, {'o', 'o'}, {'[', '['},
    };
    for (const Glyph& g : glyphs) {
        SCOPED_TRACE(static_cast<int>(g.cp437));
        char out[kCellBytesMax];
        // The length is asserted before out[0] is read, since out starts uninitialised.
        ASSERT_EQ(cell_bytes(glyph_cell(g.cp437, Charset::EightBit), Charset::EightBit, out), 1u);
        EXPECT_EQ(out[0], g.ascii);
    }
}

// In UTF-8 a byte that is no UTF-8 is one column and comes back as it was.
TEST(CellsTest, Utf8KeepsInvalidBytes) {
    // The bytes cover a value UTF-8 does not use, a lead byte followed by a letter, and a
    // character cut off by the end of the text.
    const std::string text = "a\xFF\xC3" "b\xE2\x9C";
    std::string back;
    for (size_t at = 0; at < text.size();) {
        const TextCell c = read_cell(text, at, Charset::Utf8);
        EXPECT_EQ(c.width, 1);
        char out[kCellBytesMax];
        back.append(out, cell_bytes(c, Charset::Utf8, out));
    }
    EXPECT_EQ(back, text);
}

}  // namespace
