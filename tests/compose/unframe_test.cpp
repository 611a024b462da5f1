// SPDX-License-Identifier: MIT
// The un-framer: frames of every style and shadow, in UTF-8, CP437 and ASCII, at every quote depth,
// taken apart with their sentence and text kept; replies to replies with one frame; text with
// box characters that is no frame left alone.
#include "compose/unframe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/textframe.h"
#include "core/utf8.h"

namespace {

class StringSink : public ByteSink {
public:
    void put(const std::string_view& bytes) override { out.append(bytes); }
    std::string out;
};

// The lines given, "<break>" for a hard break.
class Lines : public Sink<PlainLine> {
public:
    void put(const PlainLine& p) override {
        if (p.after_break) lines.push_back("<break>");
        std::string l(p.text);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        lines.push_back(l);
    }
    std::vector<std::string> lines;
};

std::vector<std::string> unframed(const std::string& text, Charset how) {
    Lines sink;
    Unframer unframer(how, sink);
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        if (lf == std::string::npos) lf = text.size();
        unframer.line(text.substr(at, lf - at));
        at = lf + 1;
    }
    unframer.finish();
    return sink.lines;
}

std::string framed(const std::string& text, Styles styles, Charset cs) {
    StringSink sink;
    write_framed(text, styles, cs, sink);
    return sink.out;
}

// Every line of text with prefix in front.
std::string quoted(const std::string& text, const std::string& prefix) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        if (lf == std::string::npos) lf = text.size();
        out += prefix + text.substr(at, lf - at) + "\n";
        at = lf + 1;
    }
    return out;
}

// How many top edges of a frame the text holds.
int top_edges(const std::string& text) {
    int n = 0;
    for (const char* top : {"\xE2\x95\x94", "\xE2\x94\x8C", "\xE2\x95\x92", "\xE2\x95\x93"})  // ╔ ┌ ╒ ╓
        for (size_t at = text.find(top); at != std::string::npos; at = text.find(top, at + 1)) ++n;
    return n;
}

const char* const kSentence = "On 01-03-24 Dale Brook wrote to Nora Whitfield";
const char* const kText = "Hello Nora,\n\nThe table fits in the car.\n> Could you bring it?\n\nDale";

TEST(UnframeTest, EveryStyleAndShadowAtEveryDepth) {
    const std::vector<std::string> want_inner = {kSentence, "<break>", "Hello Nora,", "", "The table fits in the car.",
                                                 "> Could you bring it?", "", "Dale"};
    for (Charset cs : {Charset::Utf8, Charset::Cp437, Charset::EightBit})
        for (int f = 0; f < kFrameStyles; ++f)
            for (int s = 0; s < kShadowStyles; ++s)
                for (const std::string prefix : {"", "> ", "> > ", ">> "}) {
                    SCOPED_TRACE(std::to_string(f) + "/" + std::to_string(s) + " cs " + std::to_string(cs == Charset::Utf8) +
                                 " prefix '" + prefix + "'");
                    const Styles styles{static_cast<FrameStyle>(f), static_cast<ShadowStyle>(s)};
                    const std::string text = std::string(kSentence) + "\n" + framed(kText, styles, cs) + "\nThanks!";
                    std::vector<std::string> want;
                    for (const std::string& l : want_inner) {
                        std::string q = l == "<break>" ? l : prefix + l;
                        while (!q.empty() && q.back() == ' ') q.pop_back();
                        want.push_back(q);
                    }
                    std::string blank = prefix;
                    while (!blank.empty() && blank.back() == ' ') blank.pop_back();
                    want.push_back(blank);
                    want.push_back(prefix + "Thanks!");
                    EXPECT_EQ(unframed(quoted(text, prefix), cs),
                              want);
                }
}

// A frame written under a CP437 locale that arrives in a UTF-8 draft: taken apart, and its
// text comes back in UTF-8.
TEST(UnframeTest, Cp437FrameInUtf8Text) {
    const std::string frame = framed("caf\x82 at ten", Styles{FrameStyle::Double, ShadowStyle::Light}, Charset::Cp437);
    EXPECT_EQ(unframed(quoted(frame, "> > "), Charset::Utf8), (std::vector<std::string>{"> > caf\xC3\xA9 at ten"}));
}

// Text with box characters that is no K-Tamro frame passes as it is.
TEST(UnframeTest, BoxCharactersThatAreNoFrameStay) {
    const std::vector<std::string> cases = {
        "╔══╗\n║ a small box ║\n╚══╝",
        "a ║ b ║ c\n║ starts with a side\n╚ and a corner",
        "╔" + std::string(20, '=') + "╗\n║text║",
        "░░░ shade first\n▀▀▀",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::vector<std::string> want;
        for (size_t at = 0; at <= text.size();) {
            size_t lf = text.find('\n', at);
            if (lf == std::string::npos) lf = text.size();
            want.push_back(text.substr(at, lf - at));
            at = lf + 1;
        }
        EXPECT_EQ(unframed(text, Charset::Utf8), want);
    }
}

// The sentences of older replies at a frame's top stand alone, so the re-flow joins none of
// them to the text under it; a line that merely begins like one further down is text.
TEST(UnframeTest, OlderSentencesAtTheTopStandAlone) {
    struct Case {
        const char* name;
        std::string text;  // in the frame
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"one older sentence", std::string(kSentence) + "\nHello Nora,",
         {kSentence, "<break>", kSentence, "<break>", "Hello Nora,"}},
        {"two of them", "On 01-02-24 Nora Whitfield wrote to Dale Brook\n" + std::string(kSentence) + "\nHello Nora,",
         {kSentence, "<break>", "On 01-02-24 Nora Whitfield wrote to Dale Brook", "<break>", kSentence, "<break>",
          "Hello Nora,"}},
        {"one wrapped after \"wrote\"", "On 01-02-24 Nora Whitfield wrote\nto Dale Brook\nHello Nora,",
         {kSentence, "<break>", "On 01-02-24 Nora Whitfield wrote", "to Dale Brook", "<break>", "Hello Nora,"}},
        {"one with no recipient", "On 01-02-24 Nora Whitfield wrote\nHello Nora,",
         {kSentence, "<break>", "On 01-02-24 Nora Whitfield wrote", "<break>", "Hello Nora,"}},
        {"further down it is text", "Hello Nora,\n" + std::string(kSentence) + "\nthe table",
         {kSentence, "<break>", "Hello Nora,", kSentence, "the table"}},
    };
    // A single frame with the text's lines as its rows (the writer would re-flow them).
    const std::string edges = framed("x", {FrameStyle::Single, ShadowStyle::None}, Charset::Utf8);
    const std::string top = edges.substr(0, edges.find('\n') + 1);
    const std::string bottom = edges.substr(edges.rfind('\n', edges.size() - 2) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string frame = std::string(kSentence) + "\n" + top;
        for (size_t at = 0; at <= c.text.size();) {
            size_t lf = c.text.find('\n', at);
            if (lf == std::string::npos) lf = c.text.size();
            const std::string row = c.text.substr(at, lf - at);
            frame += "\u2502" + row + std::string(71 - static_cast<size_t>(text_columns(row)), ' ') + "\u2502\n";
            at = lf + 1;
        }
        std::vector<std::string> got = unframed(frame + bottom, Charset::Utf8);
        while (!got.empty() && got.back().empty()) got.pop_back();
        EXPECT_EQ(got, c.want);
    }
}

// A reply to a reply to a reply has one frame, and every word of every letter in order.
TEST(UnframeTest, ReplyToAReplyHasOneFrame) {
    const Styles styles[] = {{FrameStyle::Windows, ShadowStyle::Block}, {FrameStyle::ComputerPaper, ShadowStyle::Dark},
                             {FrameStyle::Double, ShadowStyle::None}};
    std::string letter = "Does Saturday work for you? I could bring the folding table.\nDale";
    std::string words = "Does Saturday work for you? I could bring the folding table. Dale";
    const char* answers[] = {"Saturday is fine.\nNora", "Good, see you then.\nDale", "Bring the cans too.\nNora"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string sentence = "On 01-0" + std::to_string(round + 1) + "-24 Someone wrote to Someone Else";
        const std::string reply = sentence + "\n" + framed(letter, styles[round], Charset::Utf8) + "\n" + answers[round];
        EXPECT_EQ(top_edges(reply), 1);
        words = sentence + " " + words + " " + answers[round];
        letter = reply;  // the next round quotes this reply
        // The words of the reply, un-framed, are every word so far in order.
        std::string got;
        for (const std::string& l : unframed(reply, Charset::Utf8))
            if (l != "<break>") got += (got.empty() ? "" : " ") + l;
        std::string want = words;
        for (char& c : want) c = c == '\n' ? ' ' : c;
        std::string squeezed;
        for (size_t i = 0; i < got.size(); ++i)
            if (!(got[i] == ' ' && (squeezed.empty() || squeezed.back() == ' '))) squeezed += got[i];
        EXPECT_EQ(squeezed, want);
    }
}

}  // namespace
