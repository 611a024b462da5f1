// SPDX-License-Identifier: MIT
// CP437 text to UTF-8 and back: every byte survives, what has no CP437 form is counted, and
// the locale's charset is read from the environment.
#include "platform/charset.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "test_support.h"

namespace {

// Checks the conversions between CP437, UTF-8 and the charsets iconv knows, and how the charset is
// taken from the locale. Two helpers turn the buffer functions into string functions: this one
// asks utf8_room for enough space, converts into it and cuts the string to the length returned.
// The other feeds a stateful converter piece by piece and then finishes it, which is how
// characters split between two blocks are tested. The remaining tests call the functions directly,
// with small buffers to test the cut at the end.
std::string to_utf8(const std::string& cp437) {
    std::string out(utf8_room(cp437.size()), '\0');
    out.resize(cp437_text_to_utf8(cp437.data(), cp437.size(), out.data()));
    return out;
}

// Converts the pieces one after the other, as a file read in blocks.
std::string to_cp437(const std::vector<std::string>& pieces, long* unmapped = nullptr) {
    // One converter serves all the pieces, because it has to remember a character begun in one and
    // ended in the next: "caf\xC3" followed by "\xA9" gives a single \x82.
    Utf8ToCp437 convert;
    std::string out;
    for (const std::string& piece : pieces) {
        // The extra byte is for a sequence left open by the previous piece. After "\xE2\x95", the
        // one-byte piece "A" yields two bytes, "?A".
        std::string buf(piece.size() + 1, '\0');
        out += buf.substr(0, convert.feed(piece.data(), piece.size(), buf.data()));
    }
    // Finishing adds at most one byte, the '?' for a sequence still open at the end of the text.
    char last[1];
    out += std::string(last, convert.finish(last));
    // Read after finish, since a sequence left open at the end counts too: "ok\xE2\x95" is
    // expected to give 1.
    if (unmapped) *unmapped = convert.unmapped();
    return out;
}

}  // namespace

TEST(CharsetTest, EveryByteComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Starts at a value no count can have, so a result that was never stored fails the check for
    // 0.
    long unmapped = -1;
    EXPECT_EQ(to_cp437({to_utf8(all)}, &unmapped), all);
    EXPECT_EQ(unmapped, 0);
}

TEST(CharsetTest, ControlsOfATextStayTheOthersShowTheirGlyphs) {
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    EXPECT_EQ(to_utf8(std::string("a\0b\tc\nd\re", 9)), std::string("a\0b\tc\nd\re", 9));
    EXPECT_EQ(to_utf8("[\x12]"), "[\xE2\x86\x95]") << "the window's size button reads as U+2195";
    EXPECT_EQ(to_utf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
    EXPECT_EQ(to_utf8("caf\x82"), "caf\xC3\xA9");
}

TEST(CharsetTest, Utf8BackToCp437) {
    struct Case {
        const char* name;
        // Literals are split after some hex escapes because a following letter such as b would
        // otherwise be read as another hex digit.
        std::vector<std::string> pieces;
        std::string cp437;
        // Equals the number of '?' in the expected text. The overlong pair \xC0\xAF counts as two,
        // one for each byte, but the three-byte forms \xE0\x80\xAF and \xED\xA0\x80 count as one.
        long unmapped;
    } cases[] = {
        {"ASCII", {"plain text\n"}, "plain text\n", 0},
        {"accents, fractions, degrees", {"caf\xC3\xA9 \xC2\xBD 25\xC2\xB0"}, "caf\x82 \xAB 25\xF8", 0},
        {"a glyph of a control byte", {"\xE2\x86\x95"}, "\x12", 0},
        {"no CP437 form: en dash and emoji", {"a\xE2\x80\x93" "b\xF0\x9F\x98\x80"}, "a?b?", 2},
        {"a character split between two pieces", {"caf\xC3", "\xA9"}, "caf\x82", 0},
        {"a byte that is no UTF-8", {"a\xFF" "b"}, "a?b", 1},
        {"a sequence broken off", {"\xE2\x95" "A"}, "?A", 1},
        {"broken off at a piece's end", {"\xE2\x95", "A"}, "?A", 1},
        {"overlong form", {"\xC0\xAF"}, "??", 2},
        {"overlong three-byte form", {"\xE0\x80\xAF"}, "?", 1},
        {"surrogate", {"\xED\xA0\x80"}, "?", 1},
        {"unfinished at the end", {"ok\xE2\x95"}, "ok?", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long unmapped = -1;
        EXPECT_EQ(to_cp437(c.pieces, &unmapped), c.cp437);
        EXPECT_EQ(unmapped, c.unmapped);
    }
}

TEST(CharsetTest, TheLocalesCharsetComesFromTheEnvironment) {
    {
        // LC_ALL outranks LC_CTYPE and LANG, so the settings of whoever runs the tests cannot
        // decide the result.
        test::EnvVar all("LC_ALL", "C.UTF-8");
        EXPECT_TRUE(locale_is_utf8());
    }
    {
        test::EnvVar all("LC_ALL", "C");
        EXPECT_FALSE(locale_is_utf8());
    }
}

TEST(CharsetTest, TheLocalesCodesetByName) {
    struct Case {
        const char* name;
        const char* lc_all;
        // The part between the dot and any @, spelled as in the variable: de_DE.utf8@euro gives
        // utf8. C and POSIX have no such part and give the formal name of ASCII.
        const char* want;
    };
    const Case cases[] = {
        {"UTF-8 by name", "C.UTF-8", "UTF-8"},
        {"the name's own spelling", "de_DE.utf8@euro", "utf8"},
        {"an 8-bit charset", "en_US.ISO-8859-1", "ISO-8859-1"},
        {"the C locale", "C", "ANSI_X3.4-1968"},
        {"POSIX", "POSIX", "ANSI_X3.4-1968"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::EnvVar all("LC_ALL", c.lc_all);
        char out[32];
        locale_codeset(out, sizeof out);
        EXPECT_STREQ(out, c.want);
    }
    test::EnvVar all("LC_ALL", "xx_XX.A-VERY-LONG-CODESET-NAME");
    // Room for four characters and the terminating zero, so the long name is cut to "A-VE".
    char small[5];
    locale_codeset(small, sizeof small);
    EXPECT_STREQ(small, "A-VE");
}

TEST(CharsetTest, ConvertsBetweenCharsetsIconvKnows) {
    struct Case {
        const char* name;
        std::string text;
        const char* from;
        const char* to;
        // Counts the terminating zero. With 6, five bytes are left for text: two é take four, and
        // the third is dropped whole rather than split.
        size_t cap;
        // Bytes written without the terminating zero, or -1 for an unknown charset. "Grüße" is 7
        // in UTF-8, where ü and ß take two bytes each.
        long want_len;
        std::string want;
    };
    const Case cases[] = {
        {"Latin-1 to UTF-8", "Gr\xFC\xDF" "e", "ISO-8859-1", "UTF-8", 32, 7, "Grüße"},
        {"UTF-8 to Latin-1", "Grüße", "UTF-8", "ISO-8859-1", 32, 5, "Gr\xFC\xDF" "e"},
        {"a character Latin-1 lacks is one '?'", "a✓b", "UTF-8", "ISO-8859-1", 32, 3, "a?b"},
        {"a byte that is no UTF-8 is '?'", "a\xFF" "b", "UTF-8", "UTF-8", 32, 3, "a?b"},
        {"cut before a character that does not fit", "ééé", "UTF-8", "UTF-8", 6, 4, "éé"},
        {"a full buffer takes no '?' after it", "ab✓", "UTF-8", "ISO-8859-1", 3, 2, "ab"},
        {"no such charset", "x", "X-NO-SUCH-CHARSET", "UTF-8", 32, -1, ""},
        {"the buffer full when a byte that is no UTF-8 comes: it ends there", "ab\xFF" "cdefgh", "UTF-8", "UTF-8", 3, 2,
         "ab"},
        {"full at a character the target lacks", "ab✓cdefgh", "UTF-8", "ISO-8859-1", 3, 2, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[40];
        // The filler makes a write past cap visible. The array is larger than the largest cap, 32,
        // so the byte at that index exists in each case.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(convert_charset(c.text, c.from, c.to, out, c.cap), c.want_len);
        // Reading it as a C string also checks the terminating zero, which must be there even when
        // the conversion fails with -1.
        EXPECT_EQ(std::string(out), c.want);
        EXPECT_EQ(out[c.cap], 'x') << "nothing written past cap";
    }
}
