// SPDX-License-Identifier: MIT
// UTF-8 decoding (valid and invalid forms), encoding, cuts at character boundaries, display
// widths and control characters.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Test, DecodesValidAndRejectsInvalidForms) {
    struct Case {
        const char* name;
        std::string bytes;
        char32_t cp;
        size_t len;
    };
    // Each invalid form gives the replacement character with length 1, whatever the lead byte
    // promised, so a caller moves on by one byte and finds the next good character. After "\xC3"
    // the 'A' is therefore not lost. The overlong forms would both decode to '/', and F4 90 80 80
    // would be 0x110000, one past the largest code point. The literal "\xC3" "A" is split because
    // 'A' would otherwise be read as another hex digit.
    const Case cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", U'é', 2},
        {"three bytes", "\xE2\x9C\x93", U'✓', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"the largest code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"a lone continuation byte", "\x80", kReplacementChar, 1},
        {"a truncated sequence", "\xE2\x9C", kReplacementChar, 1},
        {"a sequence broken by ASCII", "\xC3" "A", kReplacementChar, 1},
        {"an overlong slash", "\xC0\xAF", kReplacementChar, 1},
        {"an overlong three-byte form", "\xE0\x80\xAF", kReplacementChar, 1},
        {"a surrogate", "\xED\xA0\x80", kReplacementChar, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kReplacementChar, 1},
        {"a byte that starts nothing", "\xFF", kReplacementChar, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Char got = utf8_decode(c.bytes);
        EXPECT_EQ(static_cast<uint32_t>(got.cp), static_cast<uint32_t>(c.cp));
        EXPECT_EQ(got.len, c.len);
    }
}

TEST(Utf8Test, EncodingRoundTrips) {
    // The values sit on both sides of each change in length: 7F and 80, 7FF and 800, then 10000 as
    // the first with four bytes.
    for (char32_t cp : {U'A', U'\u007F', U'\u0080', U'é', U'\u07FF', U'\u0800', U'✓', U'\uFFFD', U'\U00010000',
                        U'\U0010FFFF'}) {
        SCOPED_TRACE(static_cast<uint32_t>(cp));
        char out[kUtf8Max];
        const size_t n = utf8_encode(cp, out);
        const Utf8Char back = utf8_decode(std::string_view(out, n));
        EXPECT_EQ(static_cast<uint32_t>(back.cp), static_cast<uint32_t>(cp));
        // The length matters most for U+FFFD: written properly it takes three bytes, while an
        // invalid byte decodes to the same code point with length 1.
        EXPECT_EQ(back.len, n);
    }
    char out[kUtf8Max];
    EXPECT_EQ(utf8_encode(0xD800, out), 3u);  // a surrogate is written as U+FFFD
    EXPECT_EQ(std::string(out, 3), "\xEF\xBF\xBD");
}

TEST(Utf8Test, CutsBeforeACharacterThatDoesNotFit) {
    struct Case {
        const char* name;
        std::string text;
        size_t max;
        size_t want;
    };
    // The result is the largest number of bytes, up to max, that splits no character. "a" and e
    // acute take 3 bytes, so a max of 2 gives 1 and a max of 3 gives 3. A four-byte character with
    // room for 3 gives 0, so a caller that loops over cuts has to expect no progress.
    const Case cases[] = {
        {"ASCII", "abcdef", 4, 4},
        {"the text is shorter", "ab", 10, 2},
        {"before a two-byte character", "a\xC3\xA9", 2, 1},
        {"after it", "a\xC3\xA9", 3, 3},
        {"before a four-byte character", "\xF0\x9F\x98\x80", 3, 0},
        {"an invalid byte is one character", "a\xFF" "b", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_cut(c.text, c.max), c.want);
    }
}

TEST(Utf8Test, DisplayColumns) {
    struct Case {
        const char* name;
        char32_t cp;
        int width;
    };
    // The width cannot be told from the Unicode block alone. The two check marks are both
    // dingbats, yet one takes 1 column and the other 2, and the fullwidth A and the halfwidth
    // katakana share a block too. U+302A lies among wide characters, so the zero widths have to be
    // decided before the wide ranges.
    const Case cases[] = {
        {"letter", U'a', 1},
        {"e acute", U'é', 1},
        {"sharp s", U'ß', 1},
        {"curly quote", U'“', 1},
        {"check mark", U'✓', 1},
        {"box drawing", U'═', 1},
        {"up down arrow", U'↕', 1},
        {"combining acute", U'\u0301', 0},
        {"zero width joiner", U'\u200D', 0},
        {"variation selector", U'\uFE0F', 0},
        {"Hangul medial vowel", U'\u1161', 0},
        {"ideographic tone mark, inside the wide block", U'\u302A', 0},
        {"CJK ideograph", U'日', 2},
        {"Hangul syllable", U'한', 2},
        {"fullwidth A", U'Ａ', 2},
        {"ideographic space", U'\u3000', 2},
        {"emoji", U'\U0001F600', 2},
        {"heavy check mark (emoji)", U'✅', 2},
        {"CJK extension B", U'\U00020000', 2},
        {"halfwidth katakana", U'ｱ', 1},
        {"a control character", U'\u001B', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(display_width(c.cp), c.width);
    }
}

// Columns of whole grapheme clusters, as terminals draw them.
TEST(Utf8Test, ClusterColumns) {
    struct Case {
        const char* name;
        std::string text;
        int cols;
    };
    // A sum of single widths would be wrong here: the family of four would come to 8 columns but
    // is drawn in 2. A joiner merges only what follows an emoji, so 'a', joiner, emoji stays 1 + 2
    // = 3. Regional indicators count in pairs, hence 4 for two flags. VS16 widens the heart from 1
    // to 2 but leaves a letter or an invalid byte at 1. The last but one sums to 3 + 2 + 1 = 6.
    const Case cases[] = {
        {"ZWJ sequence: woman farmer", "\U0001F469\u200D\U0001F33E", 2},
        {"ZWJ family of four", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 2},
        {"couple with heart: a text emoji and VS16 inside", "\U0001F469\u200D\u2764\uFE0F\u200D\U0001F468", 2},
        {"rainbow flag: white flag, VS16, ZWJ, rainbow", "\U0001F3F3\uFE0F\u200D\U0001F308", 2},
        {"woman, ZWJ, female sign", "\U0001F3C3\u200D\u2640\uFE0F", 2},
        {"red heart with VS16", "\u2764\uFE0F", 2},
        {"red heart without", "\u2764", 1},
        {"VS16 after a wide emoji adds nothing", "\u2705\uFE0F", 2},
        {"VS16 after a letter adds nothing", "a\uFE0F", 1},
        {"keycap one", "1\uFE0F\u20E3", 2},
        {"a flag: two regional indicators", "\U0001F1E9\U0001F1EA", 2},
        {"two flags", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 4},
        {"thumbs up with a skin tone", "\U0001F44D\U0001F3FD", 2},
        {"a skin tone alone", "\U0001F3FD", 2},
        {"combining marks take nothing", "e\u0301\u0323", 1},
        {"Hangul jamo syllable", "\u1100\u1161\u11A8", 2},
        {"a joiner between letters joins nothing", "a\u200Db", 2},
        {"a joiner after a letter keeps the emoji", "a\u200D\U0001F600", 3},
        {"text around a sequence", "hi \U0001F469\u200D\U0001F33E!", 6},
        {"an invalid byte before VS16", "\xFF\uFE0F", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_columns(c.text), c.cols);
    }
}

TEST(Utf8Test, ControlCharacters) {
    // Besides the C0 and C1 controls, U+202E and U+2066 count as well: they take no column but
    // change the direction of the text around them.
    for (char32_t cp : {U'\0', U'\t', U'\n', U'\r', U'\u001B', U'\u007F', U'\u0085', U'\u009F', U'\u202E', U'\u2066'})
        EXPECT_TRUE(is_control_char(cp)) << static_cast<uint32_t>(cp);
    // '~' and U+00A0 are the characters just outside the range 7F to 9F. The zero width joiner
    // must not count as a control, because emoji sequences are built with it.
    for (char32_t cp : {U' ', U'~', U'\u00A0', U'é', U'\u200D', U'\u2195'})
        EXPECT_FALSE(is_control_char(cp)) << static_cast<uint32_t>(cp);
}

}  // namespace
