// SPDX-License-Identifier: MIT
// The chooser's preview of an e-mail reply: the sentence and the quote's first lines framed,
// in code page 437, within the rows it is given and always closed by the frame's bottom edge.
#include "driver/email_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The third line is too long for one row of the frame, so the same text shows both wrapping and
// shortening; its é is two bytes in UTF-8.
const std::string kQuote =
    "Hello Nora,\n"
    "\n"
    "I will bring the seed catalogues and the caf\xC3\xA9 chairs, and the list of plants we talked about "
    "at the last meeting of the garden club in the hall.\n"
    "Line four\n"
    "Line five\n"
    "Line six\n";

// Builds the reply by hand, without parsing a draft; tests that need another text replace the
// quote afterwards.
EmailReply reply() {
    EmailReply r;
    r.sentence = Sentence{"01-03-24", "Dale Brook", "Nora Whitfield", {}};
    r.quote = kQuote;
    return r;
}

}  // namespace

TEST(EmailPreviewTest, TheFirstLinesFramedWithinTheRows) {
    struct Case {
        const char* name;
        int rows;
        Styles styles;
        std::vector<std::string> want_at;  // line i starts with want_at[i]; "" for any
        const char* last;                  // what the last line holds
    };
    // Frame characters are written as CP437 bytes: C9, CD and BA draw the double frame, DA, C4 and
    // B3 the single one, DF the shadow under it.
    const Case cases[] = {
        {"nine rows: four lines of the quote", 9, {FrameStyle::Double, ShadowStyle::None},
         {"On 01-03-24 Dale Brook wrote to Nora Whitfield", "\xC9\xCD\xCD", "\xBAHello Nora,", "\xBA ", "\xBAI will",
          "\xBA", "\xBA", "\xBA"},
         "[ K-Tamro v"},
        {"six rows: the long line loses its middle", 6, {FrameStyle::Single, ShadowStyle::Block},
         {"On 01-03-24", "\xDA\xC4", "\xB3Hello Nora,", "\xB3"}, "\xDF\xDF\xDF"},
        {"two rows at least", 1, {FrameStyle::Double, ShadowStyle::None}, {"\xBA"}, "[ K-Tamro v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EmailReply r = reply();
        const std::vector<std::string> lines = email_preview_lines(r, Charset::Utf8, c.styles, c.rows);
        // The preview fills its rows exactly, but never has fewer than two: asked for one row, it
        // still gives a line of text and the bottom edge. The check also guards the indexing
        // below, so a new case must not list more entries in want_at than it has rows.
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.rows < 2 ? 2 : c.rows));
        for (size_t i = 0; i < c.want_at.size(); ++i)
            EXPECT_EQ(lines[i].compare(0, c.want_at[i].size(), c.want_at[i]), 0) << i << ": " << lines[i];
        EXPECT_NE(lines.back().find(c.last), std::string::npos) << lines.back();
    }
}

TEST(EmailPreviewTest, TheTextIsInCodePage437) {
    const EmailReply r = reply();
    std::string all;
    // The lines are joined because it does not matter here which row the word lands on.
    for (const std::string& line : email_preview_lines(r, Charset::Utf8, Styles{}, 20)) all += line + "\n";
    EXPECT_NE(all.find("caf\x82 chairs"), std::string::npos) << "\xC3\xA9 as its CP437 byte:\n" << all;
}

TEST(EmailPreviewTest, An8BitDraftShowsItsASCIIFrame) {
    EmailReply r = reply();
    // The literal is split after \xDF because the e that follows is a hex digit and would be read
    // as part of the escape.
    const std::string latin1 = "Sch\xF6ne Gr\xFC\xDF" "e\n";
    r.quote = latin1;
    const std::vector<std::string> lines = email_preview_lines(r, Charset::EightBit, Styles{}, 9);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].compare(0, 3, "+--"), 0) << lines[1];
    // F6 and FC each become one '?'; the eleven bytes compared end with the second.
    EXPECT_EQ(lines[2].compare(0, 11, "|Sch?ne Gr?"), 0) << lines[2];
}

TEST(EmailPreviewTest, OnlyTheFirstLinesThatFit) {
    const EmailReply r = reply();
    std::string all;
    // The sentence and the two edges take three of the eight rows. The other five hold the
    // greeting, the empty line and the long line wrapped to three, so a ninth row would let "Line
    // four" in.
    for (const std::string& line : email_preview_lines(r, Charset::Utf8, Styles{}, 8)) all += line + "\n";
    EXPECT_NE(all.find("I will bring"), std::string::npos) << all;
    EXPECT_EQ(all.find("Line four"), std::string::npos) << "eight rows: the quote's first three lines\n" << all;
}

// A character code page 437 lacks shows as one '?' for each column it takes in the reply, so
// the preview's right side stands where the reply's does.
TEST(EmailPreviewTest, TheRightSideStaysStraight) {
    struct Case {
        const char* name;
        const char* line;
        const char* shown;  // how the line starts in the preview
    };
    // The count follows columns, not bytes or code points: the eleven bytes of the ZWJ sequence
    // give two '?', the six bytes of the two wide characters four. A combining accent is dropped
    // and its e stays plain, while the single character é maps to 82.
    const Case cases[] = {
        {"a ZWJ sequence is two columns", "the farm \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8C\xBE ok", "\xBAthe farm ?? ok"},
        {"an emoji with VS16 is two", "with \xE2\x9D\xA4\xEF\xB8\x8F ok", "\xBAwith ?? ok"},
        {"a wide character is two", "\xE6\x97\xA5\xE6\x9C\xAC ok", "\xBA???? ok"},
        {"a combining mark is none", "cafe\xCC\x81 ok", "\xBA" "cafe ok"},
        {"a letter CP437 has is its byte", "caf\xC3\xA9 ok", "\xBA" "caf\x82 ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailReply r = reply();
        const std::string quote = std::string(c.line) + "\n";
        r.quote = quote;
        const std::vector<std::string> lines = email_preview_lines(r, Charset::Utf8, Styles{}, 9);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[2].compare(0, std::string(c.shown).size(), c.shown), 0) << lines[2];
        // In CP437 one byte is one column, so equal sizes mean the right side lines up with the
        // top edge in lines[1]. The sentence in lines[0] has no frame and is left out.
        for (size_t i = 2; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lines[1].size()) << i << ": " << lines[i];
    }
}
