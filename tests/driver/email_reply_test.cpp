// SPDX-License-Identifier: MIT
// The reply to an e-mail draft, from the draft's bytes to the reply's: the header block in
// its place, the sentence (or the attribution kept, or none), the frame, the empty line for
// the answer, and what followed the quote.
#include "driver/email_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "test_support.h"

namespace {

class StringSink : public ByteSink {
public:
    void put(const std::string_view& bytes) override { out.append(bytes); }
    std::string out;
};

std::string rep(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A body line of the double frame without a shadow.
std::string body(const std::string& text, int cols) { return "║" + text + rep(71 - cols, " ") + "║\n"; }

const std::string kTop = "╔" + rep(71, "═") + "╗\n";
const std::string kClosing = body("", 0);
const std::string kBottom = "╚" + rep(54, "═") + "[ K-Tamro v2.2 ]═╝\n";

std::string reply_to(const std::string& draft, const char* own_name) {
    char quote[6001];
    const EmailDraft d = read_email_draft(draft, own_name, quote);
    EXPECT_EQ(d.kind, DraftKind::Reply);
    StringSink sink;
    write_email_reply(email_reply(d, quote), Styles{}, Charset::Utf8, sink);
    return sink.out;
}

TEST(EmailReplyTest, DraftsOfEachKindOfAttribution) {
    struct Case {
        const char* name;
        std::string draft;
        const char* own_name;
        std::string want;
    };
    const Case cases[] = {
        {"alpine: the blank line in front stays, the one after the attribution goes",
         "\nOn Mon, 1 Jan 2024, Dale Brook wrote:\n\n> Hello\n", "Nora Whitfield",
         "\nOn 01-01-24 Dale Brook wrote to Nora Whitfield\n" + kTop + body("Hello", 5) + kClosing + kBottom + "\n"},
        {"a line ending in wrote: gives the sentence without a date; the draft's one empty line after the quote stays one", "Dale Brook wrote:\n> Hello\n\n-- \nNora\n",
         "Nora Whitfield",
         "Dale Brook wrote to Nora Whitfield\n" + kTop + body("Hello", 5) + kClosing + kBottom + "\n-- \nNora\n"},
        {"no recipient anywhere: the sentence ends after wrote", "Dale Brook wrote:\n> Hello\n", nullptr,
         "Dale Brook wrote\n" + kTop + body("Hello", 5) + kClosing + kBottom + "\n"},
        {"an attribution that is not recognised is kept word for word", "Dale Brook meinte:\n> Hallo\n",
         "Nora Whitfield", "Dale Brook meinte:\n" + kTop + body("Hallo", 5) + kClosing + kBottom + "\n"},
        {"German: the sentence as in English", "Am 03.01.24 um 09:05 schrieb Dale Brook:\n> Hallo\n",
         "Nora Whitfield", "On 01-03-24 Dale Brook wrote to Nora Whitfield\n" + kTop + body("Hallo", 5) + kClosing +
                               kBottom + "\n"},
        {"no attribution: no sentence", "> Hello\n", "Nora Whitfield",
         kTop + body("Hello", 5) + kClosing + kBottom + "\n"},
        {"a signature on top stays in front", "-- \nNora\n\nDale Brook wrote:\n> Hello\n", "Nora Whitfield",
         "-- \nNora\n\nDale Brook wrote to Nora Whitfield\n" + kTop + body("Hello", 5) + kClosing + kBottom + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reply_to(c.draft, c.own_name), c.want);
    }
}

// A neomutt draft with edit_headers, framed: the header block in its place and intact, the
// sentence, the frame with the deeper quote kept and no signature in it, the empty line for
// the answer, the user's signature.
TEST(EmailReplyTest, NeomuttDraftWithHeaders) {
    const std::string headers =
        "From: Nora Whitfield <nora@example.org>\nTo: Dale Brook <dale@example.com>\nCc: \nBcc: \n"
        "Subject: Re: Garden club\nReply-To: \nIn-Reply-To: <1@example.com>\n\n";
    const std::string draft = headers +
                              "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:\n"
                              "> Hello Nora,\n"
                              "> \n"
                              "> Grüße from the garden club. I will bring the seed catalogues and the list\n"
                              "> of plants.\n"
                              "> > Could you also bring the folding table?\n"
                              "> \n"
                              "> -- \n"
                              "> Dale Brook\n"
                              "\n-- \nNora Whitfield\n";
    const std::string want = headers + "On 01-03-24 Dale Brook wrote to Nora Whitfield\n" + kTop +
                             body("Hello Nora,", 11) + kClosing +
                             body("Grüße from the garden club. I will bring the seed catalogues and the", 68) +
                             body("list of plants.", 15) + body("> Could you also bring the folding table?", 41) +
                             kClosing + kBottom + "\n-- \nNora Whitfield\n";
    EXPECT_EQ(reply_to(draft, "someone else"), want);
}

// A followup's sentence names its groups: all of them when the sentence fits its 78 columns
// with them, else the first; a form without a date has none. The header block stays as it is.
TEST(EmailReplyTest, FollowupsNameTheirNewsgroups) {
    struct Case {
        const char* name;
        const char* groups;
        const char* attribution;
        const char* sentence;
    };
    const Case cases[] = {
        {"slrn's default", "comp.misc,rec.gardens", "On 2024-01-03, Dale Brook <dale@example.org> wrote:",
         "On 01-03-24 Dale Brook wrote to comp.misc, rec.gardens"},
        {"tin's default, no date", "comp.misc", "Dale Brook <dale@example.org> wrote:", "Dale Brook wrote to comp.misc"},
        {"an article form, no date", "comp.misc", "In article <1@example.org>, Dale Brook wrote:",
         "Dale Brook wrote to comp.misc"},
        {"all groups in exactly 78 columns", "comp.misc,rec.gardens,uk.rec.gardening.bulbs",
         "On 2024-01-03, Dale Brook wrote:", "On 01-03-24 Dale Brook wrote to comp.misc, rec.gardens, uk.rec.gardening.bulbs"},
        {"one column more: the first group", "comp.misc,rec.gardens,uk.rec.gardening.bulbs2",
         "On 2024-01-03, Dale Brook wrote:", "On 01-03-24 Dale Brook wrote to comp.misc"},
        {"the attribution kept as it was", "comp.misc", "Dale Brook meinte:", "Dale Brook meinte:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string headers = std::string("Newsgroups: ") + c.groups +
                                    "\nFrom: Nora Whitfield <nora@example.org>\nSubject: Re: Bulbs\nFollowup-To: \n\n";
        EXPECT_EQ(reply_to(headers + c.attribution + "\n> Hello\n", "Nora Whitfield"),
                  headers + c.sentence + "\n" + kTop + body("Hello", 5) + kClosing + kBottom + "\n");
    }
}

// The draft is replaced by its reply, bytes as written, mode kept; a file that cannot be
// replaced is left as it was.
// Every line of text with "> " in front, as a mail program quotes it.
std::string quoted(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t lf = text.find('\n', at);
        out += "> " + text.substr(at, lf - at) + "\n";
        at = lf + 1;
    }
    return out;
}

// Replies to replies: the framed reply quoted back has one frame, its sentence a line of its
// own; a top-posted letter keeps its history after the signature; one empty line after the
// frame stays one.
TEST(EmailReplyTest, RepliesToFramedRepliesAndTopPostedLetters) {
    const std::string first = reply_to("On Mon, 1 Jan 2024, Dale Brook wrote:\n> Hello Nora,\n>\n> Saturday?\n", "Nora Whitfield");
    const std::string second = reply_to("On Tue, 2 Jan 2024, Nora Whitfield wrote:\n" + quoted(first + "Yes, Saturday.\n"),
                                        "Dale Brook");
    EXPECT_EQ(second, "On 01-02-24 Nora Whitfield wrote to Dale Brook\n" + kTop +
                          body("On 01-01-24 Dale Brook wrote to Nora Whitfield", 46) + body("Hello Nora,", 11) +
                          body("", 0) + body("Saturday?", 9) + body("", 0) + body("Yes, Saturday.", 14) + kClosing +
                          kBottom + "\n");
    const std::string third = reply_to("On Wed, 3 Jan 2024, Dale Brook wrote:\n" + quoted(second + "Good.\n"), "Nora Whitfield");
    size_t tops = 0;
    for (size_t at = third.find("╔"); at != std::string::npos; at = third.find("╔", at + 1)) ++tops;
    EXPECT_EQ(tops, 1u) << third;
    for (const char* kept : {"On 01-02-24 Nora Whitfield wrote to Dale Brook", "On 01-01-24 Dale Brook wrote", "Saturday?",
                             "Yes, Saturday.", "Good."})
        EXPECT_NE(third.find(kept), std::string::npos) << kept << "\n" << third;

    const std::string top_posted = reply_to(
        "On Tue, 2 Jan 2024, Dale Brook wrote:\n> Saturday it is.\n> -- \n> Dale\n> On Mon, 1 Jan 2024, Nora Whitfield wrote:\n"
        "> > Does Saturday work?\n\n-- \nNora\n",
        "Nora Whitfield");
    EXPECT_EQ(top_posted, "On 01-02-24 Dale Brook wrote to Nora Whitfield\n" + kTop + body("Saturday it is.", 15) +
                              body("--", 2) + body("Dale", 4) + body("On Mon, 1 Jan 2024, Nora Whitfield wrote:", 41) +
                              body("> Does Saturday work?", 21) + kClosing + kBottom + "\n-- \nNora\n");
}

TEST(EmailReplyTest, ReplacesTheDraftFile) {
    test::TempDir dir;
    const std::string path = dir / "neomutt-host-1000-42-123";
    const std::string draft = "From: Nora Whitfield <nora@example.org>\n\nDale Brook wrote:\n> Grüße ✓\n";
    test::write_file(path, draft);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    char quote[6001];
    const EmailDraft d = read_email_draft(draft, nullptr, quote);
    const EmailReply reply = email_reply(d, quote);
    StringSink want;
    write_email_reply(reply, Styles{FrameStyle::Single, ShadowStyle::Dark}, Charset::Utf8, want);
    ASSERT_FALSE(write_email_reply_file(path, reply, Styles{FrameStyle::Single, ShadowStyle::Dark}, Charset::Utf8));
    EXPECT_EQ(test::read_file(path), want.out);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(test::dir_entries(dir.path()), std::vector<std::string>{"neomutt-host-1000-42-123"});

    ASSERT_EQ(chmod(path.c_str(), 0400), 0);  // read-only: not replaced, even for root
    const Failure read_only = write_email_reply_file(path, email_reply(d, quote), Styles{}, Charset::Utf8);
    EXPECT_EQ(read_only.how, Fail::Notice);
    EXPECT_STREQ(read_only.text, ("Error writing " + path + ": the draft is as it was\n").c_str());
    EXPECT_EQ(test::read_file(path), want.out);

    test::TempDir::mkdirs(dir / "a-directory");
    EXPECT_TRUE(write_email_reply_file(dir / "a-directory", reply, Styles{}, Charset::Utf8));
    EXPECT_TRUE(write_email_reply_file(dir / "no/such/folder/draft", reply, Styles{}, Charset::Utf8));
}

}  // namespace
