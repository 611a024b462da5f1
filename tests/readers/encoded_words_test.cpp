// SPDX-License-Identifier: MIT
// RFC 2047 encoded words: Q and B, charsets, runs of words, malformed words kept.
#include "readers/encoded_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs decode_encoded_words over a table of header texts, each with a target charset, and compares
// the bytes it writes; a second test then gives it a buffer too small for the result. A word that
// cannot be decoded must come back letter for letter.
TEST(EncodedWordsTest, DecodesIntoTheReplysCharset) {
    struct Case {
        const char* name;
        std::string text;
        const char* to;
        std::string want;
    };
    const Case cases[] = {
        {"Q in UTF-8", "=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <j@example.de>", "UTF-8", "Jürgen Müller <j@example.de>"},
        {"B in UTF-8", "=?utf-8?B?SsO8cmdlbg==?=", "UTF-8", "Jürgen"},
        {"Q in Latin-1 into UTF-8", "=?iso-8859-1?q?Fran=E7ois?=", "UTF-8", "François"},
        {"Q in Latin-1 into Latin-1: the bytes", "=?ISO-8859-1?Q?Fran=E7ois?=", "ISO-8859-1", "Fran\xE7ois"},
        {"UTF-8 into Latin-1", "=?UTF-8?Q?Z=C3=B6e?=", "ISO-8859-1", "Z\xF6" "e"},
        {"a character Latin-1 lacks is '?'", "=?UTF-8?Q?=E2=9C=93_ok?=", "ISO-8859-1", "? ok"},
        {"another charset: KOI8-R", "=?koi8-r?B?7sHUwczY0Q==?=", "UTF-8", "Наталья"},
        {"a language after the charset", "=?UTF-8*de?Q?Gr=C3=BC=C3=9Fe?=", "UTF-8", "Grüße"},
        {"blanks between two words go", "=?UTF-8?Q?J=C3=BC?= =?UTF-8?Q?rgen?=", "UTF-8", "Jürgen"},
        {"a character split between two B words", "=?UTF-8?B?SsM=?= =?UTF-8?B?vHJnZW4=?=", "UTF-8", "Jürgen"},
        {"words of two charsets", "=?ISO-8859-1?Q?Fran=E7ois?= =?UTF-8?Q?_M=C3=BCller?=", "UTF-8",
         "François Müller"},
        {"blanks between a word and text stay", "=?UTF-8?Q?J=C3=BCrgen?= Brook", "UTF-8", "Jürgen Brook"},
        {"plain text is copied", "Dale Brook", "UTF-8", "Dale Brook"},
        {"an unknown charset keeps the word", "=?x-nonesuch?Q?abc?=", "UTF-8", "=?x-nonesuch?Q?abc?="},
        {"an unknown encoding keeps the word", "=?UTF-8?X?abc?=", "UTF-8", "=?UTF-8?X?abc?="},
        {"a broken Q escape keeps the word", "=?UTF-8?Q?a=G1?=", "UTF-8", "=?UTF-8?Q?a=G1?="},
        {"an unfinished word is text", "=?UTF-8?Q?abc", "UTF-8", "=?UTF-8?Q?abc"},
        {"a word, then blanks, then no word", "=?UTF-8?Q?a?=  =?bad", "UTF-8", "a  =?bad"},
        {"an empty word", "=?UTF-8?Q?" "?=x", "UTF-8", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[128];
        const size_t n = decode_encoded_words(c.text, c.to, out, sizeof out);
        EXPECT_EQ(std::string(out, n), c.want);
        // Equal lengths prove that a terminator stands right after the n bytes and that no zero
        // byte lies among them; out is uninitialised, so the terminator must come from the call.
        EXPECT_EQ(std::strlen(out), n);
    }
}

// The output is cut to the buffer before a character that does not fit.
TEST(EncodedWordsTest, CutToTheBuffer) {
    char out[6];
    // Six bytes hold five and the terminator. Each é takes two bytes, so two fit and the third
    // would need a sixth byte: the result is 4, not 5 with half a character.
    EXPECT_EQ(decode_encoded_words("=?UTF-8?Q?=C3=A9=C3=A9=C3=A9?=", "UTF-8", out, sizeof out), 4u);
    EXPECT_STREQ(out, "éé");
    EXPECT_EQ(decode_encoded_words("abcdefgh", "UTF-8", out, sizeof out), 5u);
    EXPECT_STREQ(out, "abcde");
}

}  // namespace
