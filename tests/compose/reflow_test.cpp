// SPDX-License-Identifier: MIT
// The re-flow in display columns: paragraphs, deeper-quoted lines, breaks and cuts, wide and
// combining characters, control characters, and CP437 bytes.
#include "compose/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"

namespace {

// Keeps each body line as UTF-8 (or its CP437 bytes) and checks what every line must be.
class Lines : public Sink<TextLine> {
public:
    Lines(int width, Charset cs) : width_(width), cs_(cs) {}
    void put(const TextLine& l) override {
        int cols = 0;
        std::string text;
        for (int i = 0; i < l.n; ++i) {
            cols += l.cells[i].width;
            char bytes[kCellBytesMax];
            text.append(bytes, cell_bytes(l.cells[i], cs_, bytes));
        }
        EXPECT_EQ(cols, l.cols) << text;
        EXPECT_LE(l.cols, width_) << text;
        EXPECT_TRUE(l.n == 0 || l.cells[l.n - 1].ch != U' ') << "trailing blank: " << text;
        lines.push_back(text);
    }
    std::vector<std::string> lines;

private:
    int width_;
    Charset cs_;
};

struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> want;
    Charset cs = Charset::Utf8;
};

TEST(ReflowTest, ParagraphsQuotesBreaksAndCharacters) {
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
        {"a word wider than the line is cut", "abcdefghijklmno pq", 10, {"abcdefghij", "klmno pq"}},
        {"a line ending in a blank gets no second one", "one \ntwo", 20, {"one two"}},
        {"the first line keeps its indent, a joined line loses its own", "  indented\n   next", 20,
         {"  indented next"}},
        {"wide characters take two columns", "日本語日本語 x", 10, {"日本語日本", "語 x"}},
        {"a wide character that does not fit the last column goes on", "ab日本", 5, {"ab日", "本"}},
        {"combining marks take no column", "e\u0301e\u0301e\u0301e\u0301e\u0301 x", 5,
         {"e\u0301e\u0301e\u0301e\u0301e\u0301", "x"}},
        {"é ß “” ✓ are one column each", "é ß “” ✓ é ß “” ✓", 8, {"é ß “” ✓", "é ß “” ✓"}},
        {"control characters are made safe", "a\tb\x1b[31mc\x7f\xc2\x85", 20, {"a b?[31mc??"}},
        {"a CR before a LF is no character", "a\r\nb\r\n", 20, {"a b"}},
        {"empty lines at the end go, at the start they stay", "\n\na\n\n\n", 20, {"", "", "a"}},
        {"an invalid byte is kept as it is, one column", "a\xff" "b\xc3", 20, {"a\xff" "b\xc3"}},
        {"8-bit: bytes kept, one column each, C1 bytes made safe", "caf\xe9 \xdf\x85\xa0x", 20, {"caf\xe9 \xdf?\xa0x"},
         Charset::EightBit},
        {"CP437: one byte a column, ASCII controls made safe", "caf\x82 \x12 \xDB\xDB", 20, {"caf\x82 ? \xDB\xDB"},
         Charset::Cp437},
        {"an empty text gives no line", "", 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines sink(c.width, c.cs);
        reflow_text(c.text, c.width, c.cs, sink);
        EXPECT_EQ(sink.lines, c.want);
    }
}

// A flood of combining marks keeps room for the visible characters of the line.
TEST(ReflowTest, CombiningFloodIsBounded) {
    std::string text = "a";
    for (int i = 0; i < 2000; ++i) text += "\u0301";
    text += " " + std::string(71, 'b');
    Lines sink(71, Charset::Utf8);
    reflow_text(text, 71, Charset::Utf8, sink);
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[1], std::string(71, 'b'));
}

// Every text re-flows to lines within the width, whatever its lines' lengths.
TEST(ReflowTest, ManyLengthsStayWithinTheWidth) {
    for (int width : {4, 20, 65, 70, 71}) {
        SCOPED_TRACE(width);
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += std::string(static_cast<size_t>(i % 13), 'x') + (i % 3 ? " " : "日 ");
            if (i % 17 == 0) text += "\n";
            if (i % 29 == 0) text += "\n> > ";
        }
        Lines sink(width, Charset::Utf8);
        reflow_text(text, width, Charset::Utf8, sink);
        EXPECT_GT(sink.lines.size(), 10u);
    }
}

}  // namespace
