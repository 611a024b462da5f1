// SPDX-License-Identifier: MIT
// The CP437 glyph table and its reverse.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks the CP437 table in both directions: hand-picked bytes are turned into a code point and
// into UTF-8, then the bytes 1 to 255 are walked to see that no glyph repeats and which of them
// the reverse look-up gives back.
TEST(Cp437Test, GlyphsOfKnownBytes) {
    struct Case {
        const char* name;
        uint8_t byte;
        char32_t cp;
        const char* utf8;
    };
    const Case cases[] = {
        {"null is a blank", 0x00, 0x0020, " "},
        {"smiling face", 0x01, 0x263A, "\xe2\x98\xba"},
        {"letter", 'A', 'A', "A"},
        {"house", 0x7F, 0x2302, "\xe2\x8c\x82"},
        {"C cedilla", 0x80, 0x00C7, "\xc3\x87"},
        {"light shade", 0xB0, 0x2591, "\xe2\x96\x91"},
        {"double top-left corner", 0xC9, 0x2554, "\xe2\x95\x94"},
        {"full block", 0xDB, 0x2588, "\xe2\x96\x88"},
        {"no-break space", 0xFF, 0x00A0, "\xc2\xa0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp437_to_unicode(c.byte), c.cp);
        char out[3];
        // The returned length bounds the string, so out needs no terminator.
        EXPECT_EQ(std::string(out, cp437_to_utf8(c.byte, out)), c.utf8);
    }
}

TEST(Cp437Test, UpperHalfRoundTripsAndControlGlyphsDoNot) {
    std::set<char32_t> seen;
    // Byte 0 stays out: it shares the blank U+0020 with byte 32 and would count as a repeat.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        char32_t cp = cp437_to_unicode(static_cast<uint8_t>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "glyph used twice";
        int back = unicode_to_cp437(cp);
        // For example, 0x7F gives U+2302, but U+2302 gives -1.
        if (b >= 32 && b != 127) {
            EXPECT_EQ(back, b);
        } else {
            EXPECT_EQ(back, -1);
        }
    }
    EXPECT_EQ(unicode_to_cp437(0x20AC), -1);  // the euro sign is not in the code page
}
