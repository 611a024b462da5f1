// SPDX-License-Identifier: MIT
// String helpers: trailing-blank trim, in-place substring, upper case while forced.
#include "core/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.h"

class StringsTest : public ::testing::Test {
protected:
    test::Program program;
};

TEST_F(StringsTest, StrTrimRemovesOnlyTrailingBlanks) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"name and three blanks", "Dale Brook   ", "Dale Brook"},
        {"blanks only", "    ", ""},
        {"empty", "", ""},
        {"line feed ends the trim", "Dale  \n", "Dale  \n"},
        {"tab then blank", "Dale\t ", "Dale\t"},
        {"leading and inner blanks stay", "  a b ", "  a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        // The fill of 'x' makes a write past the old terminator visible: byte old_len + 1 must
        // still hold it afterwards.
        std::memset(buf, 'x', sizeof buf);
        std::strcpy(buf, c.in);
        size_t old_len = std::strlen(c.in);
        str_trim(buf);
        EXPECT_STREQ(buf, c.out);
        // The trimmed blanks have to be zeroed, not just cut off by one terminator: "Dale Brook
        // " goes from 13 characters to 10, so bytes 10 to 13 are all checked.
        for (size_t i = std::strlen(c.out); i <= old_len; ++i) EXPECT_EQ(buf[i], '\0') << "byte " << i;
        EXPECT_EQ(buf[old_len + 1], 'x');
    }
}

TEST_F(StringsTest, SubstrKeepsAPartInPlace) {
    struct Case {
        const char* name;
        const char* in;
        int start;
        int length;
        const char* out;
    };
    // Starts count from 0, so 2 and 3 take "CDE" from "ABCDEF". A start past the terminator has to
    // give an empty string, not what the buffer happens to hold there.
    const Case cases[] = {
        {"middle", "ABCDEF", 2, 3, "CDE"},
        {"length 0 keeps the rest", "ABCDEF", 2, 0, "CDEF"},
        {"end of string comes first", "ABC", 1, 10, "BC"},
        {"start at the end, length 0", "ABC", 3, 0, ""},
        {"start at the end, any length", "ABC", 3, 5, ""},
        {"leading line feed, length 0", "\nAB", 0, 0, "\nAB"},
        {"start beyond the end", "ABC", 7, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[16];
        std::strcpy(buf, c.in);
        substr(buf, c.start, c.length);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST_F(StringsTest, SubstrResultStopsAtEightyCharacters) {
    char buf[130];
    std::string in(120, 'a');
    // The 'z' marks the 80th character. A result that ends with it shows the cut comes after
    // exactly 80 of the 120 characters, neither one sooner nor one later.
    in[79] = 'z';
    std::strcpy(buf, in.c_str());
    substr(buf, 0, 0);
    EXPECT_EQ(std::string(buf), std::string(79, 'a') + "z");
}

TEST_F(StringsTest, ChkUpperOnlyChangesLowercaseLetters) {
    struct Case {
        const char* name;
        int in;
        int out;
    };
    // The backquote and the brace are the direct neighbours of 'a' and 'z' in ASCII, so a range
    // that is one too wide fails here. 0xE1 shows that values above 127 come back unchanged.
    const Case cases[] = {
        {"a", 'a', 'A'},
        {"z", 'z', 'Z'},
        {"backquote before a", '`', '`'},
        {"brace after z", '{', '{'},
        {"capital", 'Q', 'Q'},
        {"high character", 0xE1, 0xE1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chk_upper(c.in), c.out);
    }
}
