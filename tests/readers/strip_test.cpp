// SPDX-License-Identifier: MIT
// Initials, line counts and the two strip rules, on their own.
#include "readers/strip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The second initial is whatever follows the first blank, even another blank or the end of the
// name. For " JOHN" the leading blank is both the first character and the first blank, so the J
// after it comes second and the result is " J".
TEST(TakeInitials, FirstCharacterAndTheOneAfterTheFirstBlank) {
    struct Case {
        const char* name;
        const char* from;
        const char* want;
    };
    const Case cases[] = {
        {"two words", "JOHN DOE", "JD"},
        {"three words: the second word only", "JOHN Q DOE", "JQ"},
        {"one word", "SYSOP", "S"},
        {"blank at the end", "JOHN ", "J"},
        {"two blanks: the second initial is a blank", "JOHN  DOE", "J "},
        {"leading blank", " JOHN", " J"},
        {"a blank alone", " ", " "},
        {"empty name", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char initials[8];
        std::memset(initials, 'x', sizeof initials);  // nothing of the old contents may stay
        take_initials(initials, c.from);
        EXPECT_STREQ(initials, c.want);
    }
}

// Only the array is passed, so its declared size is the limit, and one place of it goes to the
// terminator: two places hold "J", a single place holds just the terminator that replaces the 'x'.
TEST(TakeInitials, CutToTheArraysCapacity) {
    char two[2];
    take_initials(two, "JOHN DOE");
    EXPECT_STREQ(two, "J");
    char one[1] = {'x'};
    take_initials(one, "JOHN DOE");
    EXPECT_STREQ(one, "");
}

// A text without a feed counts as 0 lines, not 1; otherwise the count is the feeds plus one, so
// "a\n" gives 2 although nothing follows the feed.
TEST(CountLines, FeedsPlusOneOrNone) {
    struct Case {
        const char* name;
        const char* text;
        int want;
    };
    const Case cases[] = {
        {"empty text", "", 0},
        {"no feed", "abc", 0},
        {"feed at the end", "a\n", 2},
        {"two lines, no final feed", "a\nb", 2},
        {"feeds alone", "\n\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(count_lines(c.text), c.want);
    }
}

// Both rules on one text: they differ only where a removal brings a prefix together.
TEST(Strip, OnwardAndRestart) {
    struct Case {
        const char* name;
        const char* text;
        const char* prefix;
        const char* onward;
        const char* restart;
    };
    // In "JJD>D>" the cut at index 1 leaves "JD>". Searching on from index 1 sees only "D>" and
    // stops, while a search from the start finds the new prefix at 0 and empties the text.
    const Case cases[] = {
        {"every occurrence", "JD> a JD> b\nJD>c", "JD>", " a  b\nc", " a  b\nc"},
        {"brought together once", "JJD>D>", "JD>", "JD>", ""},
        {"brought together twice", "JJJD>D>D>", "JD>", "JJD>D>", ""},
        {"brought together inside a line", "a JJD>D> b", "JD>", "a JD> b", "a  b"},
        {"brought together with text around", "xJJD>D>y", "JD>", "xJD>y", "xy"},
        {"side by side", "JD>JD>", "JD>", "", ""},
        {"the whole text", "JD>", "JD>", "", ""},
        {"overlapping occurrences", "aaa", "aa", "a", "a"},
        {"prefix with a blank", "JD> JD>  a", "JD> ", " a", " a"},
        {"one character", ">>a>", ">", "a", "a"},
        {"prefix longer than the text", "JD", "JD>", "JD", "JD"},
        {"no occurrence", "hello", "JD>", "hello", "hello"},
        {"empty prefix removes nothing", "JD> a", "", "JD> a", "JD> a"},
        {"empty text", "", "JD>", "", ""},
        {"empty text and prefix", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[64];
        std::strcpy(text, c.text);
        strip_onward(text, c.prefix);
        EXPECT_STREQ(text, c.onward);
        // strip_onward edited the buffer in place, so the second rule needs a fresh copy.
        std::strcpy(text, c.text);
        strip_restart(text, c.prefix);
        EXPECT_STREQ(text, c.restart);
    }
}

// The rules as their contracts state them: cut and search on from the cut; cut and search
// again from the start.
std::string search_on(std::string s, const std::string& prefix) {
    // The search resumes at the cut itself, so a prefix completed by characters before the cut
    // stays. The prefix must not be empty: find would keep matching without erasing anything and
    // the loop would not end.
    for (size_t at = s.find(prefix); at != std::string::npos; at = s.find(prefix, at)) s.erase(at, prefix.size());
    return s;
}

std::string search_again(std::string s, const std::string& prefix) {
    // Without a start position find begins at 0 again, so "JJJD>D>D>" shrinks to "JJD>D>", "JD>"
    // and then "". Each cut shortens the text, which ends the loop for a prefix that is not empty.
    for (size_t at = s.find(prefix); at != std::string::npos; at = s.find(prefix)) s.erase(at, prefix.size());
    return s;
}

// Every text of up to seven characters over the prefixes' letters gives what the plain
// repeated search gives.
TEST(Strip, SameAsTheRepeatedSearch) {
    const char letters[] = "JD>";
    for (const char* prefix : {"JD>", "JJ", "J", "D>J", "JDJ"}) {
        SCOPED_TRACE(prefix);
        for (int len = 0; len <= 7; ++len) {
            int total = 1;
            // Three letters give 3 to the power len texts: 1 for the empty text, 2187 for seven
            // characters.
            for (int i = 0; i < len; ++i) total *= 3;
            for (int code = 0; code < total; ++code) {
                std::string s;
                // The digits of code in base three pick the letters, lowest digit first: code 5 at
                // length 3 gives the digits 2, 1, 0 and the text ">DJ".
                for (int i = 0, rest = code; i < len; ++i, rest /= 3) s += letters[rest % 3];
                char text[16];
                std::strcpy(text, s.c_str());
                strip_onward(text, prefix);
                ASSERT_EQ(text, search_on(s, prefix)) << s;
                std::strcpy(text, s.c_str());
                strip_restart(text, prefix);
                ASSERT_EQ(text, search_again(s, prefix)) << s;
            }
        }
    }
}

}  // namespace
