// SPDX-License-Identifier: MIT
// The shared reader helpers on their own: markers at the text's end or missing, fields that
// run past the end, leading numbers, line-feed cuts and the message's last steps.
#include "readers/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/strbuf.h"

namespace {

// Checks the text helpers that the readers share, from pointer steps and number parsing up to
// finish_message, which turns a raw body into the message's text and line count. The helpers work
// on zero-terminated text and must stop at its end whatever width or count they are given. Those
// that search for a marker return nullptr when it is missing, which callers must tell apart from a
// marker with nothing after it.
TEST(Fields, AdvanceStopsAtTheEnd) {
    const char* text = "abc";
    EXPECT_EQ(advance(text, 0), text);
    EXPECT_EQ(advance(text, 2), text + 2);
    EXPECT_EQ(advance(text, 3), text + 3);
    // Ten steps into three characters stop at the terminator, so the result can still be read as
    // an empty string.
    EXPECT_EQ(advance(text, 10), text + 3);
}

TEST(Fields, LeadingNumber) {
    struct Case {
        const char* name;
        const char* s;
        std::size_t max_digits;
        int want;
    };
    // The call below passes 999 as the cap, and a larger number comes back as 1000, one past it,
    // so a caller can tell 999 itself from too much. The digit limit acts first: "1234" with three
    // digits is 123 and never reaches the cap.
    const Case cases[] = {
        {"no digits", "ABC", kAllDigits, 0},
        {"empty", "", kAllDigits, 0},
        {"digits before a letter", "12A", kAllDigits, 12},
        {"leading zeros", "007", 3, 7},
        {"at most max_digits", "1234", 3, 123},
        {"past the cap", "1234", kAllDigits, 1000},
        {"far past the cap does not overflow", "99999999999999999999", kAllDigits, 1000},
        {"the cap itself", "999", kAllDigits, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leading_number(c.s, c.max_digits, 999), c.want);
    }
}

TEST(Fields, AfterMarker) {
    const char* text = "Date: 01-15-93\n-------\n";
    EXPECT_EQ(after_marker(text, "Date: "), text + 6);
    // A marker that ends the text gives a pointer to the terminator, not nullptr: it was found,
    // and its rest is empty.
    EXPECT_EQ(after_marker(text, "-------\n"), text + std::strlen(text)) << "marker at the end: empty rest";
    EXPECT_EQ(after_marker(text, "From: "), nullptr);
    EXPECT_EQ(after_marker("", "From: "), nullptr);
}

TEST(Fields, TakeField) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t width;
        const char* want;  // dst afterwards; it starts as "old"
        long start;        // where the field begins in text, -1 for nullptr
    };
    // A marker with nothing after it empties dst, while a missing marker leaves "old" in place, so
    // a default set before the call survives only in the second case.
    const Case cases[] = {
        {"field of width", "From: JOHN DOE", 4, "JOHN", 6},
        {"field past the end", "From: JO", 26, "JO", 6},
        {"marker at the end", "x From: ", 26, "", 8},
        {"missing marker leaves dst", "To: JANE", 26, "old", -1},
        {"first of two markers", "From: A From: B", 1, "A", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char dst[80] = "old";
        const char* start = take_field(dst, c.text, "From: ", c.width);
        EXPECT_STREQ(dst, c.want);
        // The null check comes first because subtracting from a null pointer is undefined; -1
        // cannot be mistaken for a real offset.
        EXPECT_EQ(start ? start - c.text : -1, c.start);
    }
    // No size is passed for dst, and the width of 26 is far larger than the array, so the array's
    // own size has to be the limit: three characters and the terminator.
    char small[4];
    take_field(small, "From: JOHN DOE", "From: ", 26);
    EXPECT_STREQ(small, "JOH") << "cut to the array's capacity";
}

TEST(Fields, TakeName) {
    struct Case {
        const char* name;
        const char* text;
        const char* want_name;
        const char* want_initials;
        bool found;
    };
    // Unlike take_field, a missing marker empties both arrays here, so no earlier name survives.
    // The second initial is the character after the first blank: with two blanks in "JOHN  DOE"
    // that is a blank again, and trimming leaves "J", not "JD".
    const Case cases[] = {
        {"padded name trimmed", "From: JOHN DOE      #12", "JOHN DOE", "JD", true},
        {"two blanks: the blank initial is trimmed", "From: JOHN  DOE     #12", "JOHN  DOE", "J", true},
        {"name past the end", "From: SYSOP", "SYSOP", "S", true},
        {"marker at the end", "From: ", "", "", true},
        {"missing marker empties both", "To: JANE ROE", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[80] = "old";
        char initials[8] = "OL";
        // A width of 13 ends inside the padding before "#12", so the padded rows show the trimming
        // and not just the cut.
        const char* start = take_name(name, initials, c.text, "From: ", 13);
        EXPECT_STREQ(name, c.want_name);
        EXPECT_STREQ(initials, c.want_initials);
        EXPECT_EQ(start != nullptr, c.found);
    }
}

TEST(Fields, CutAtLastFeed) {
    struct Case {
        const char* name;
        const char* text;
        const char* dropped;
        const char* kept;
    };
    // Drop removes the last feed with what follows it, Keep only what follows it. A text with no
    // feed stays whole in both modes, so a single unfinished line is not lost.
    const Case cases[] = {
        {"partial last line", "a\nb\nc", "a\nb", "a\nb\n"},
        {"feed at the end", "a\nb\n", "a\nb", "a\nb\n"},
        {"no feed", "abc", "abc", "abc"},
        {"a feed alone", "\n", "", "\n"},
        {"empty text", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[16];
        std::strcpy(text, c.text);
        cut_at_last_feed(text, LastFeed::Drop);
        EXPECT_STREQ(text, c.dropped);
        // The first cut changed the array in place, so the text is copied again before the second
        // mode.
        std::strcpy(text, c.text);
        cut_at_last_feed(text, LastFeed::Keep);
        EXPECT_STREQ(text, c.kept);
        // With the length known: the same cut, and the length it leaves.
        for (LastFeed feed : {LastFeed::Drop, LastFeed::Keep}) {
            std::strcpy(text, c.text);
            const size_t left = cut_at_last_feed(text, std::strlen(text), feed);
            EXPECT_STREQ(text, feed == LastFeed::Drop ? c.dropped : c.kept);
            EXPECT_EQ(left, std::strlen(text));
        }
    }
}

TEST(Fields, FinishMessage) {
    struct Case {
        const char* name;
        const char* body;
        StripRule rule;
        const char* text;
        int lines;
    };
    // The initials and quote string join to "JD>", which is then stripped. In "JJD>D>" the cut at
    // the second J leaves "JD>": Onward searches on from the cut, sees only "D>" and keeps it,
    // while Restart looks from the beginning again and removes it. The line count is the number of
    // feeds plus one, so two feeds give 3, but a text without a feed counts 0.
    const Case cases[] = {
        {"onward keeps what a cut brings together", "JD> a\nJJD>D>\n", StripRule::Onward, " a\nJD>\n", 3},
        {"restart removes it too", "JD> a\nJJD>D>\n", StripRule::Restart, " a\n\n", 3},
        {"one line", "JD> a", StripRule::Onward, " a", 0},
        {"empty body", "", StripRule::Restart, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Message m;
        str_copy(m.sender_initials, "JD");
        str_copy(m.quote_string, ">");
        finish_message(m, c.body, c.rule);
        // finish_message leaves the joined string in sender_initials, so calling it twice on the
        // same message would add the quote string twice.
        EXPECT_STREQ(m.sender_initials, "JD>");
        EXPECT_STREQ(m.text, c.text);
        EXPECT_EQ(m.lines, c.lines);
    }
}

TEST(Fields, FinishMessageTakesABodyInsideTheMessageText) {
    Message m;
    str_copy(m.sender_initials, "JD");
    str_copy(m.quote_string, ">");
    str_copy(m.text, "header\n-----\nJD> a\nb\n");
    // The body is a pointer into m.text, the same array the result goes to, so source and
    // destination overlap. A copy that needs separate buffers, or that clears the text first,
    // would damage the body here.
    finish_message(m, after_marker(m.text, "-----\n"), StripRule::Restart);
    EXPECT_STREQ(m.text, " a\nb\n");
    EXPECT_EQ(m.lines, 3);
}

}  // namespace
