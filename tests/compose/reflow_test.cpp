// SPDX-License-Identifier: MIT
// The mail re-flow in display columns: a letter's shape (lists, sign-offs, headers, indented and
// quoted lines, long words), breaks and cuts, wide and combining characters, CP437 bytes.
#include "compose/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"

namespace {

// Keeps each body line as UTF-8 (or its CP437 bytes) and checks what every line must be.
class Lines : public Sink<TextLine> {
public:
    // The width and charset must be the ones given to the re-flow under test, since put() judges
    // each line against them.
    Lines(int width, Charset cs) : width_(width), cs_(cs) {}
    // Turns the cells of one line back into bytes and adds up their widths, so a failure can show
    // the text and the column count is worked out afresh. It uses EXPECT checks only, so a bad
    // line is still stored and the caller's comparison still runs.
    void put(const TextLine& l) override {
        int cols = 0;
        std::string text;
        for (int i = 0; i < l.n; ++i) {
            cols += l.cells[i].width;
            char bytes[kCellBytesMax];
            text.append(bytes, cell_bytes(l.cells[i], cs_, bytes));
        }
        // The columns a line claims must be the sum of its cells' widths, not its cell count:
        // "日本語日本" is 5 cells but 10 columns, and a combining mark adds a cell but no column.
        EXPECT_EQ(cols, l.cols) << text;
        // Only a word wider than the width passes it, alone after its quote markers.
        if (l.cols > width_) {
            // The search for a blank starts at the first character that is neither '>' nor a
            // blank, so the blanks between markers don't count. "> > " before one long word
            // passes, while "> > aa bbb" past the width fails because it could have been broken. A
            // line of markers alone gives npos twice and passes.
            EXPECT_EQ(text.find(' ', text.find_first_not_of("> ")), std::string::npos) << text;
        }
        // The test for n == 0 comes first because an empty line has no last cell to look at.
        EXPECT_TRUE(l.n == 0 || l.cells[l.n - 1].ch != U' ') << "trailing blank: " << text;
        lines.push_back(text);
    }
    std::vector<std::string> lines;

private:
    int width_;
    Charset cs_;
};

// One row of a test table. The charset is last and has a default, so rows in UTF-8 leave it out.
struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> want;
    Charset cs = Charset::Utf8;
};

TEST(ReflowTest, ParagraphsQuotesBreaksAndCharacters) {
    // Many widths sit right at a limit. "> > alpha beta gamma" fills its 20 columns exactly, and
    // ">>gamma delta" would need 13 of 12, so it is split. In "> > > > x yy zz" the markers take 8
    // of 10 columns, more than half, so the second line goes without them. The literal "a\xff"
    // "b\xc3" is in two parts because a hex escape takes in every hex digit after it, and b is
    // one.
    const Case cases[] = {
        {"a paragraph is joined and broken at the last blank that fits",
         "The quick brown fox\njumps over the lazy dog", 20, {"The quick brown fox", "jumps over the lazy", "dog"}},
        {"a blank where the line is full breaks it there", "aaaa  bbbb cc", 5, {"aaaa", "bbbb", "cc"}},
        {"the blanks at a break go", "aa  bbbb", 6, {"aa", "bbbb"}},
        {"an empty line keeps paragraphs apart", "one\n\ntwo", 20, {"one", "", "two"}},
        {"a line of blanks is an empty line", "one\n  \t \ntwo", 20, {"one", "", "two"}},
        {"deeper-quoted lines stay lines of their own", "intro text\n> quoted one\n> quoted two\nafter", 40,
         {"intro text", "> quoted one", "> quoted two", "after"}},
        {"a long deeper line keeps its markers on each line", "> > alpha beta gamma delta epsilon", 20,
         {"> > alpha beta gamma", "> > delta epsilon"}},
        {"compact markers", ">>alpha beta gamma delta", 12, {">>alpha beta", ">>gamma", ">>delta"}},
        {"markers wider than half the line are not repeated", "> > > > x yy zz", 10, {"> > > > x", "yy zz"}},
        {"a word wider than the line stands whole on its own", "abcdefghijklmno pq", 10, {"abcdefghijklmno", "pq"}},
        {"a line ending in a blank gets no second one", "one \ntwo", 20, {"one two"}},
        {"indented lines are kept as they stand", "  indented\n   next", 20, {"  indented", "   next"}},
        {"wide characters take two columns", "日本語日本語 x", 10, {"日本語日本", "語 x"}},
        {"a wide character that does not fit the last column goes on", "ab日本", 5, {"ab日", "本"}},
        {"combining marks take no column", "e\u0301e\u0301e\u0301e\u0301e\u0301 x", 5,
         {"e\u0301e\u0301e\u0301e\u0301e\u0301", "x"}},
        {"é ß “” ✓ are one column each", "é ß “” ✓ é ß “” ✓", 8, {"é ß “” ✓", "é ß “” ✓"}},
        {"control characters are made safe", "a\tb\x1b[31mc\x7f\xc2\x85", 20, {"a b?[31mc??"}},
        {"a CR before a LF is no character", "a \r\nb\r\n", 20, {"a b"}},
        {"empty lines at the end go, at the start they stay", "\n\na\n\n\n", 20, {"", "", "a"}},
        {"an invalid byte is kept as it is, one column", "a\xff" "b\xc3", 20, {"a\xff" "b\xc3"}},
        {"a word that fits a line goes below a list marker too wide to hang it", "-            abcdefghij", 20,
         {"-", "abcdefghij"}},
        {"8-bit: bytes kept, one column each, C1 bytes made safe", "caf\xe9 \xdf\x85\xa0x", 20, {"caf\xe9 \xdf?\xa0x"},
         Charset::EightBit},
        {"CP437: one byte a column, ASCII controls made safe", "caf\x82 \x12 \xDB\xDB", 20, {"caf\x82 ? \xDB\xDB"},
         Charset::Cp437},
        {"an empty text gives no line", "", 20, {}},
    };
    for (const Case& c : cases) {
        // The case name is also attached to failures raised inside put(), which doesn't know which
        // case it serves.
        SCOPED_TRACE(c.name);
        // A new sink for each case, as lines only grows and would otherwise still hold the lines
        // of the case before.
        Lines sink(c.width, c.cs);
        reflow_text(c.text, c.width, c.cs, sink);
        // Comparing the whole list also catches a line too many or too few, such as an empty one
        // left at the end.
        EXPECT_EQ(sink.lines, c.want);
    }
}

// The words of a text in order, whatever its lines.
std::vector<std::string> words_of(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& l : lines) {
        size_t at = 0;
        // Runs of blanks give no empty words. After the last word end is npos, and a search from
        // npos finds nothing, which ends the loop.
        while ((at = l.find_first_not_of(' ', at)) != std::string::npos) {
            const size_t end = l.find(' ', at);
            const std::string word = l.substr(at, end == std::string::npos ? end : end - at);
            // A long quoted line repeats its markers on each line it is broken into, so counting
            // them would make input and output differ. Only words made wholly of '>' are dropped:
            // ">>alpha" counts as a word with its markers, so this comparison suits texts with a
            // blank after the markers.
            if (word.find_first_not_of('>') != std::string::npos) words.push_back(word);  // markers are no words
            at = end;
        }
    }
    return words;
}

// A letter keeps its shape: what the sender's program wrapped is joined, the rest stays.
TEST(ReflowTest, LettersKeepTheirShape) {
    // The lines are 68, 61 and 32 columns. At 71 the next word never fits (68 + 1 + 8 = 77, 61 + 1
    // + 10 = 72), so the joined text breaks where it did before and looks untouched. The case at
    // 40 columns is the one that shows the joining, with "Saturday morning," on one line.
    const std::string wrapped = "I will bring the folding table and the two watering cans on Saturday\n"
                                "morning, and Nora said she would bring the seedlings from the\n"
                                "greenhouse if the weather holds.";
    // 89 columns without a blank, so it is wider than the 71 of the cases that use it and can't be
    // broken between words.
    const std::string url = "https://allotments.example.org/plans/2024/plot-14-layout-version-3-final-really-final.pdf";
    // Several cases come in pairs that mark a boundary: one "Word: value" line is prose and two
    // are a header block, and an item's next line is joined whether it is indented by two blanks
    // or by one. Continued lines of an item start under its text, so "- " gives an indent of 2,
    // which counts towards the width.
    const Case cases[] = {
        {"wrapped lines are joined and broken again", wrapped, 71,
         {"I will bring the folding table and the two watering cans on Saturday",
          "morning, and Nora said she would bring the seedlings from the", "greenhouse if the weather holds."}},
        {"at a narrower width too", wrapped, 40,
         {"I will bring the folding table and the", "two watering cans on Saturday morning,",
          "and Nora said she would bring the", "seedlings from the greenhouse if the", "weather holds."}},
        {"a list stays a list", "Things to bring:\n- the folding table\n- two watering cans\n* gloves\n+ string\n\u2022 seeds", 71,
         {"Things to bring:", "- the folding table", "- two watering cans", "* gloves", "+ string", "\u2022 seeds"}},
        {"numbered and lettered items", "1. first\n2) second\na) third\n10. tenth", 71,
         {"1. first", "2) second", "a) third", "10. tenth"}},
        {"a wrapped item goes on under its text, not its marker",
         "- the folding table, which is heavy, so somebody should help me carry\n  it from the car\n- cans", 40,
         {"- the folding table, which is heavy, so", "  somebody should help me carry it from", "  the car", "- cans"}},
        {"an item's line indented less than its text goes on under it too (alpine quotes '  it' as '>  it')",
         "- the folding table, which is heavy, so somebody should help me carry\n it from the car\n- cans", 40,
         {"- the folding table, which is heavy, so", "  somebody should help me carry it from", "  the car", "- cans"}},
        {"a sign-off keeps its lines", "See you on Saturday.\n\nCheers,\nDale", 71, {"See you on Saturday.", "", "Cheers,", "Dale"}},
        {"a sign-off right under a wrapped paragraph", wrapped + "\nCheers,\nDale", 71,
         {"I will bring the folding table and the two watering cans on Saturday",
          "morning, and Nora said she would bring the seedlings from the", "greenhouse if the weather holds.", "Cheers,",
          "Dale"}},
        {"an address and verse: short lines are kept",
         "Dale Brook\nPlot 14, Northfield Allotments\nLeeds LS6 2QQ\n\nRoses are red,\nviolets are blue", 71,
         {"Dale Brook", "Plot 14, Northfield Allotments", "Leeds LS6 2QQ", "", "Roses are red,", "violets are blue"}},
        {"a forwarded header block", "Date: Tue, 2 Jan 2024 09:05:00 +0000\nFrom: Dale Brook <dale@example.org>\n"
         "Subject: Saturday at the allotment, and the folding table that needs two people\nTo: Nora", 71,
         {"Date: Tue, 2 Jan 2024 09:05:00 +0000", "From: Dale Brook <dale@example.org>",
          "Subject: Saturday at the allotment, and the folding table that needs", "two people", "To: Nora"}},
        {"a lone 'Word: value' line of no known field is prose", "PS: I forgot to say that the folding table will need two\n"
         "people, so do bring Tom along on Saturday if he can come.", 71,
         {"PS: I forgot to say that the folding table will need two people, so do", "bring Tom along on Saturday if he can come."}},
        {"two of them are a header block", "Plot: 14\nBeds: six of them, and the two watering cans that we keep under the table", 71,
         {"Plot: 14", "Beds: six of them, and the two watering cans that we keep under the", "table"}},
        {"indented code and tables stand as they are", "Plan:\n    plot  beds  cans\n    14    6     2\n", 71,
         {"Plan:", "    plot  beds  cans", "    14    6     2"}},
        {"an indented line wider than the frame is broken, its indent kept", "    " + std::string(30, 'a') + " " +
         std::string(30, 'b'), 40, {"    " + std::string(30, 'a'), "    " + std::string(30, 'b')}},
        {"a URL wider than the frame stands whole on a line of its own", "The plan is at " + url + " as promised.", 71,
         {"The plan is at", url, "as promised."}},
        {"a quoted URL keeps its markers", "> > see " + url, 71, {"> > see", "> > " + url}},
        {"quoted paragraphs are re-flowed at their depth",
         "> I will bring the folding table and the two watering cans on Saturday\n"
         "> morning, and Nora said she would bring the seedlings.\n> > Does Saturday work?", 50,
         {"> I will bring the folding table and the two", "> watering cans on Saturday morning, and Nora said",
          "> she would bring the seedlings.", "> > Does Saturday work?"}},
        {"a format=flowed soft break stays joined", "Hello \nNora", 71, {"Hello Nora"}},
        {"a quoted blank line keeps its marker", "> one\n>\n> two", 71, {"> one", ">", "> two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines sink(c.width, c.cs);
        reflow_text(c.text, c.width, c.cs, sink);
        EXPECT_EQ(sink.lines, c.want);
        std::vector<std::string> in;
        // Splits the input at each LF. The bound is <= so that the empty piece after a final LF is
        // taken too; it adds no words. Without a further LF, lf becomes the size and at goes one
        // past it, which ends the loop.
        for (size_t at = 0; at <= c.text.size();) {
            size_t lf = c.text.find('\n', at);
            if (lf == std::string::npos) lf = c.text.size();
            in.push_back(c.text.substr(at, lf - at));
            at = lf + 1;
        }
        // A second check that doesn't depend on the expected lines written above. It works for
        // this table because its texts hold no tabs or control characters: "a\tb" comes out as "a
        // b", two words where the input had one.
        EXPECT_EQ(words_of(sink.lines), words_of(in));  // every word, in order
    }
}

// A hard break (the old sentence above a frame) joins nothing to the line before it.
TEST(ReflowTest, HardBreakEndsTheLine) {
    Lines sink(71, Charset::Utf8);
    // The paragraph object is driven directly here because the hard break is a flag on a single
    // put(). The calls go in order, with finish() after the last put() and before the sink is
    // read.
    MailReflow flow(71, Charset::Utf8, sink);
    flow.put({"On 01-03-24 Dale Brook wrote to Nora Whitfield, about the plot"});
    // The line before is 62 columns, so "Hello" would still fit after it at 68 of 71. Had the two
    // been joined, it would have moved up and the comparison would fail.
    flow.put({"Hello Nora, the table fits in the car after all.", true});
    flow.finish();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"On 01-03-24 Dale Brook wrote to Nora Whitfield, about the plot",
                                                    "Hello Nora, the table fits in the car after all."}));
}

// A flood of combining marks keeps room for the visible characters of the line.
TEST(ReflowTest, CombiningFloodIsBounded) {
    std::string text = "a";
    // 2000 marks of two bytes each on one letter: over 4000 bytes that still take a single column.
    for (int i = 0; i < 2000; ++i) text += "\u0301";
    text += " " + std::string(71, 'b');
    Lines sink(71, Charset::Utf8);
    reflow_text(text, 71, Charset::Utf8, sink);
    // This has to be an ASSERT, since the next check reads the second line. How many marks the
    // first line keeps is left open; what counts is that the 71 letters after it arrive complete.
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[1], std::string(71, 'b'));
}

// Every text re-flows to lines within the width, whatever its lines' lengths.
TEST(ReflowTest, ManyLengthsStayWithinTheWidth) {
    // 65, 70 and 71 are the text widths of the computer paper, windows and remaining frames in
    // textframe_test.cpp. 4 is narrower than many of the words, which reach 14 columns.
    for (int width : {4, 20, 65, 70, 71}) {
        SCOPED_TRACE(width);
        std::string text;
        for (int i = 0; i < 200; ++i) {
            // Word lengths run from 0 to 12, and every third word ends in a character two columns
            // wide. Length 0 leaves two blanks in a row. The periods 13, 3, 17 and 29 share no
            // factor, so lengths, wide characters, line ends and quote markers keep meeting in new
            // combinations.
            text += std::string(static_cast<size_t>(i % 13), 'x') + (i % 3 ? " " : "日 ");
            if (i % 17 == 0) text += "\n";
            if (i % 29 == 0) text += "\n> > ";
        }
        Lines sink(width, Charset::Utf8);
        reflow_text(text, width, Charset::Utf8, sink);
        // The width checks happen in put(), so a re-flow that gave no lines would pass them all.
        // This makes sure there was something to check.
        EXPECT_GT(sink.lines.size(), 10u);
    }
}

}  // namespace
