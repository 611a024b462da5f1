// SPDX-License-Identifier: MIT
// Followup drafts as slrn and tin write them (their default attributions and the others they
// can be set to), the drafts they hand over with nothing to frame, and the groups a followup
// goes to.
#include <gtest/gtest.h>

#include <string>

#include "readers/email.h"
#include "readers/newsgroups.h"

namespace {

// slrn's header block of a followup to a crossposted article, its empty Followup-To: and all.
constexpr const char* kSlrnHeaders =
    "Newsgroups: comp.misc,rec.gardens\n"
    "From: Nora Whitfield <nora@example.org>\n"
    "Subject: Re: Garden club\n"
    "References: <1@example.org>\n"
    "Followup-To: \n"
    "\n";

// slrn quotes an empty line as ">".
constexpr const char* kSlrnQuote =
    "> Hello all,\n"
    ">\n"
    "> Does Saturday work for planting the bulbs by the hall? I can bring the trowels\n"
    "> and the gloves.\n"
    ">\n"
    "> Dale\n";

// tin's header block; tin quotes an empty line as "> ".
constexpr const char* kTinHeaders =
    "From: Nora Whitfield <nora@example.org>\n"
    "Subject: Re: Garden club\n"
    "Newsgroups: comp.misc\n"
    "Followup-To: comp.misc\n"
    "References: <1@example.org>\n"
    "\n";

// This is the same letter as slrn's quote, except for the blank after the > of an empty line. Both
// must read as the same kQuoteText, so any change to how prefixes are removed has to accept a bare
// > as well as one with a blank.
constexpr const char* kTinQuote =
    "> Hello all,\n"
    "> \n"
    "> Does Saturday work for planting the bulbs by the hall? I can bring the trowels\n"
    "> and the gloves.\n"
    "> \n"
    "> Dale\n";

// The quote expected from either program: the prefix is gone from each line, an empty quoted line
// has become an empty line, and the last line has lost its line feed.
constexpr const char* kQuoteText =
    "Hello all,\n"
    "\n"
    "Does Saturday work for planting the bulbs by the hall? I can bring the trowels\n"
    "and the gloves.\n"
    "\n"
    "Dale";

// The draft under test is headers, attribution and quote set one after another; the other fields
// hold what reading it must give.
struct FollowupCase {
    const char* name;
    const char* headers;
    // Written without its line feed, which the loop adds. An empty string means the draft has no
    // attribution line at all.
    const char* attribution;
    const char* quote;
    // In the cases below a date of digits gives Dated, a date with weekday and month names gives
    // Alpine, an article ID or a group in place of the date gives Article, and a bare name before
    // the verb gives Wrote.
    AttributionForm form;
    // Month, day and year with two digits each, whatever order the attribution used: 2024-01-03
    // and 03.01.2024 both give 01-03-24.
    const char* date;
    // The name alone, whether its address stands before or after it. When the attribution has
    // nothing but an address, that address is the sender.
    const char* sender;
    // Compared with the draft's recipient, since a followup is addressed to groups and not to a
    // person.
    const char* groups;
};

// Each followup keeps its header block byte for byte, frames the quote and names the sender
// without an address; a form without a date has no date.
TEST(NewsDraftTest, FollowupsAsSlrnAndTinWriteThem) {
    // The header has comp.misc,rec.gardens without a blank; the joined list puts one after the
    // comma.
    const char* both = "comp.misc, rec.gardens";
    const FollowupCase cases[] = {
        {"slrn's default: On %D, %r <%f> wrote:", kSlrnHeaders, "On 2024-01-03, Dale Brook <dale@example.org> wrote:",
         kSlrnQuote, AttributionForm::Dated, "01-03-24", "Dale Brook", both},
        {"slrn, followup_date_format \"%a, %d %b %Y %H:%M\"", kSlrnHeaders,
         "On Wed, 03 Jan 2024 14:05, Dale Brook <dale@example.org> wrote:", kSlrnQuote, AttributionForm::Alpine,
         "01-03-24", "Dale Brook", both},
        {"slrn, %d: the article's own Date:", kSlrnHeaders,
         "On Wed, 03 Jan 2024 09:05:00 -0500, Dale Brook <dale@example.org> wrote:", kSlrnQuote,
         AttributionForm::Alpine, "01-03-24", "Dale Brook", both},
        {"slrn, followup_date_format \"%d.%m.%Y\"", kSlrnHeaders, "On 03.01.2024, Dale Brook <dale@example.org> wrote:",
         kSlrnQuote, AttributionForm::Dated, "01-03-24", "Dale Brook", both},
        {"slrn, followup_string \"Am %D schrieb %r <%f>:\"", kSlrnHeaders,
         "Am 2024-01-03 schrieb Dale Brook <dale@example.org>:", kSlrnQuote, AttributionForm::Dated, "01-03-24",
         "Dale Brook", both},
        {"slrn: In article <%m>, %r wrote:", kSlrnHeaders, "In article <1@example.org>, Dale Brook wrote:", kSlrnQuote,
         AttributionForm::Article, "", "Dale Brook", both},
        {"tin's default: %F wrote:", kTinHeaders, "Dale Brook <dale@example.org> wrote:", kTinQuote,
         AttributionForm::Wrote, "", "Dale Brook", "comp.misc"},
        {"tin as Debian builds it: In %G %F wrote:", kTinHeaders, "In comp.misc Dale Brook <dale@example.org> wrote:",
         kTinQuote, AttributionForm::Article, "", "Dale Brook", "comp.misc"},
        {"tin: In %M, %F wrote:", kTinHeaders, "In <1@example.org>, Dale Brook <dale@example.org> wrote:", kTinQuote,
         AttributionForm::Article, "", "Dale Brook", "comp.misc"},
        {"tin: In article %M, %N wrote:", kTinHeaders, "In article <1@example.org>, Dale Brook wrote:", kTinQuote,
         AttributionForm::Article, "", "Dale Brook", "comp.misc"},
        {"tin: On %D, %N wrote: (date_format's default)", kTinHeaders, "On Wed, 03 Jan 2024 14:05:00, Dale Brook wrote:",
         kTinQuote, AttributionForm::Alpine, "01-03-24", "Dale Brook", "comp.misc"},
        {"the old form with the address first and writes:", kTinHeaders,
         "In article <1@example.org>, dale@example.org (Dale Brook) writes:", kTinQuote, AttributionForm::Article, "",
         "Dale Brook", "comp.misc"},
        {"a bare address", kTinHeaders, "In article <1@example.org>, dale@example.org wrote:", kTinQuote,
         AttributionForm::Article, "", "dale@example.org", "comp.misc"},
        {"no attribution: the frame has no sentence", kTinHeaders, "", kTinQuote, AttributionForm::None, "", "",
         "comp.misc"},
    };
    for (const FollowupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an attribution the quote must follow the header's blank line directly. Adding
        // the line feed regardless would slip an empty line in between.
        const std::string attribution = c.attribution[0] ? std::string(c.attribution) + "\n" : "";
        const std::string draft = std::string(c.headers) + attribution + c.quote;
        char quote[6001];
        // Someone Else occurs nowhere in the draft, so a sender or recipient taken from this
        // argument instead of the text would fail the checks below.
        const EmailDraft d = read_email_draft(draft, "Someone Else", quote);
        EXPECT_EQ(d.kind, DraftKind::Reply);
        EXPECT_TRUE(d.followup);
        // The block includes the blank line that closes it, as the header constants do.
        EXPECT_EQ(std::string(d.headers), c.headers);
        // Nothing stands between the header block and the attribution or quote, so no text may be
        // reported as coming before the frame.
        EXPECT_EQ(std::string(d.lead), "");
        EXPECT_EQ(std::string(d.attribution), c.attribution);
        EXPECT_EQ(d.said.form, c.form);
        EXPECT_STREQ(d.said.date, c.date);
        EXPECT_STREQ(d.said.sender, c.sender);
        EXPECT_STREQ(d.recipient, c.groups);
        // The length of comp.misc, the first group in both header blocks. It marks where the first
        // group ends in the joined list.
        EXPECT_EQ(d.first_group, 9u);
        EXPECT_EQ(std::string(quote), kQuoteText);
        EXPECT_EQ(std::string(d.tail), "");
    }
}

// A followup with nothing quoted, a new post and a reply by mail from the news reader go to the
// editor as they are.
TEST(NewsDraftTest, DraftsWithNothingToFrame) {
    struct Case {
        const char* name;
        std::string draft;
        DraftKind kind;
    };
    // The mail replies vary what gives them away: slrn's has no X-Newsgroups: field, and the last
    // one has an attribution that names neither article nor group. Neither sign can therefore be
    // required on its own. The followup with its quote deleted shows that an attribution without
    // quoted lines is not framed.
    const Case cases[] = {
        {"slrn, a new post", "Newsgroups: comp.misc\nFrom: Nora Whitfield <nora@example.org>\nSubject: Bulbs\n\n",
         DraftKind::NothingToFrame},
        {"tin, a new post with the signature", std::string(kTinHeaders) + "\n-- \nNora\n", DraftKind::NothingToFrame},
        {"a followup with the quote deleted", std::string(kSlrnHeaders) + "On 2024-01-03, Dale Brook wrote:\n\n",
         DraftKind::NothingToFrame},
        {"slrn's reply by mail: In %n, you wrote:",
         "To: Dale Brook <dale@example.org>\nSubject: Re: Garden club\nIn-Reply-To: <1@example.org>\n"
         "References: <1@example.org>\n\nIn comp.misc, you wrote:\n" + std::string(kSlrnQuote),
         DraftKind::NewsMailReply},
        {"tin's reply by mail: In article %M you wrote:",
         "From: Nora Whitfield <nora@example.org>\nTo: Dale Brook <dale@example.org>\nSubject: Re: Garden club\n"
         "In-Reply-To: <1@example.org>\nX-Newsgroups: comp.misc,rec.gardens\n\nIn article <1@example.org> you wrote:\n" +
             std::string(kTinQuote),
         DraftKind::NewsMailReply},
        {"tin's reply by mail with its attribution set to %F wrote:",
         "From: Nora Whitfield <nora@example.org>\nTo: Dale Brook <dale@example.org>\nSubject: Re: Garden club\n"
         "X-Newsgroups: comp.misc\n\nDale Brook <dale@example.org> wrote:\n" + std::string(kTinQuote),
         DraftKind::NewsMailReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char quote[6001];
        const EmailDraft d = read_email_draft(c.draft, "Nora Whitfield", quote);
        EXPECT_EQ(d.kind, c.kind);
        // This holds for the mail replies too, although their drafts do contain quoted lines: the
        // quote is not taken out of a draft that is left alone.
        EXPECT_EQ(d.quote_len, 0u);
        EXPECT_STREQ(quote, "");
        EXPECT_EQ(std::string(front_of(d)), c.draft) << "the whole draft goes to the editor as it is";
    }
}

// Newsgroups: as the hosts write it, folded or with blanks, into the groups the sentence names.
TEST(NewsDraftTest, GroupsOfTheNewsgroupsField) {
    struct Case {
        const char* name;
        const char* value;
        // The room join_newsgroups is told it has, counting the closing null; it must not exceed
        // the size of the out array below.
        size_t cap;
        const char* groups;
        // The expected return value: the length of the first group as written, or 0 when there is
        // none.
        size_t first;
    };
    // The small capacities show both ways of running out. The full list comp.misc, rec.gardens
    // takes 22 characters and a null, so with 20 the second group is dropped whole. With 10,
    // comp.misc.gardens is cut to 9 characters, because a first group is shortened rather than
    // dropped.
    const Case cases[] = {
        {"one group", "comp.misc", 160, "comp.misc", 9},
        {"commas", "comp.misc,rec.gardens,uk.rec.gardening", 160, "comp.misc, rec.gardens, uk.rec.gardening", 9},
        {"blanks and empty entries", " comp.misc , ,rec.gardens ", 160, "comp.misc, rec.gardens", 9},
        {"only whole groups after the first", "comp.misc,rec.gardens", 20, "comp.misc", 9},
        {"a first group longer than the buffer is cut", "comp.misc.gardens", 10, "comp.misc", 9},
        {"none", " , ", 160, "", 0},
        {"control characters part groups too", "comp.misc,\x01\x7Frec.gardens", 160, "comp.misc, rec.gardens", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left unset on purpose of the check: the case with no groups expects an empty string, so
        // the call has to write the null itself.
        char out[160];
        EXPECT_EQ(join_newsgroups(c.value, out, c.cap), c.first);
        EXPECT_STREQ(out, c.groups);
    }
    char quote[100];
    // The second line begins with a blank, which continues the Newsgroups: field, so rec.gardens
    // still belongs to the list. The name argument may be null.
    const EmailDraft folded =
        read_email_draft("Newsgroups: comp.misc,\n rec.gardens\nSubject: Re: x\n\nDale wrote:\n> Hi\n", nullptr, quote);
    EXPECT_STREQ(folded.recipient, "comp.misc, rec.gardens");
    const EmailDraft empty =
        read_email_draft("Newsgroups: \nFrom: Nora <nora@example.org>\n\nDale wrote:\n> Hi\n", nullptr, quote);
    EXPECT_FALSE(empty.followup) << "an empty Newsgroups: makes no followup";
    // With no groups to address and no name passed in, the recipient comes from the From: field,
    // without its address.
    EXPECT_STREQ(empty.recipient, "Nora");
}

// Lines that begin "In " but name no article nor group are no news attribution.
TEST(NewsDraftTest, LinesThatAreNoArticleAttribution) {
    struct Case {
        const char* line;
        AttributionForm form;
        const char* sender;
    };
    // Each of the first four lines lacks one thing: my is no group name, Comp.Misc has capitals,
    // the bracketed text has no @, and the fourth has nobody after the article. They fall back to
    // Wrote, where everything before the verb is the sender, even a trailing comma. The verb said
    // is not accepted, while writes is.
    const Case cases[] = {
        {"In my garden, Dale wrote:", AttributionForm::Wrote, "In my garden, Dale"},
        {"In Comp.Misc Dale wrote:", AttributionForm::Wrote, "In Comp.Misc Dale"},
        {"In <no-at-sign>, Dale wrote:", AttributionForm::Wrote, "In <no-at-sign>, Dale"},
        {"In article <1@example.org>, wrote:", AttributionForm::Wrote, "In article <1@example.org>,"},
        {"In article <1@example.org>, Dale said:", AttributionForm::Unrecognised, ""},
        {"Dale Brook writes:", AttributionForm::Wrote, "Dale Brook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Attribution a = read_attribution(c.line);
        EXPECT_EQ(a.form, c.form);
        EXPECT_STREQ(a.sender, c.sender);
    }
}

}  // namespace
