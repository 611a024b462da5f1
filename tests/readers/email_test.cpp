// SPDX-License-Identifier: MIT
// The e-mail draft reader: each host's forms of a reply, header blocks, flowed text, nested
// quotes, signatures, names, and the drafts with nothing to frame; and the attribution line.
#include "readers/email.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Ends in a line feed so that a quote can follow at once. The reader returns the line without it,
// so the expected values cut the last character off.
constexpr const char* kMuttLine = "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:\n";

// The reply of a mutt user with edit_headers, as the header block starts it.
constexpr const char* kHeaders =
    "From: Nora Whitfield <nora@example.org>\n"
    "To: Dale Brook <dale@example.com>\n"
    "Cc: \n"
    "Bcc: \n"
    "Subject: Re: Garden club\n"
    "Reply-To: \n"
    "In-Reply-To: <20240103140500.GA1@example.com>\n"
    "\n";

// Dale's message as mutt quotes it, nested quote, signature and all.
constexpr const char* kMuttQuote =
    "> Hello Nora,\n"
    "> \n"
    "> Thanks for the note about the garden club meeting. I will bring the seed\n"
    "> catalogues.\n"
    "> > Could you also bring the folding table?\n"
    "> >> Deeper still.\n"
    "> \n"
    "> -- \n"
    "> Dale Brook\n"
    "> Garden club secretary\n";

// What is left of the quote after reading: one marker and its blank are gone from each line, so ">
// >" becomes ">" and "> >>" becomes ">>". The empty quoted line before the signature goes along
// with the signature, and no feed follows the last line.
constexpr const char* kMuttQuoteText =
    "Hello Nora,\n"
    "\n"
    "Thanks for the note about the garden club meeting. I will bring the seed\n"
    "catalogues.\n"
    "> Could you also bring the folding table?\n"
    ">> Deeper still.";

// The empty line in front belongs to it. Being unquoted, it ends the quote, so the reader must
// hand the whole of it back as the tail, or as the lead when the draft has no quote.
constexpr const char* kOwnSignature = "\n-- \nNora Whitfield\n";

// One draft and the pieces it must fall into. Headers and lead stand before the attribution, the
// tail after the quote. Not every byte of the draft comes back: an empty line between attribution
// and quote, or the signature of the quoted letter, appears in none of the pieces.
struct DraftCase {
    const char* name;
    std::string draft;
    const char* own_name;  // the user's name from the password file, or nullptr
    DraftKind kind;
    std::string headers;
    std::string lead;
    std::string attribution;
    // Form, date and sender are what was made of the attribution line; the attribution above is
    // the line as it stood.
    AttributionForm form;
    const char* date;
    const char* sender;
    // Taken from the From: header when that gives a name or address, else from own_name, else
    // empty.
    const char* recipient;
    std::string quote;
    std::string tail;
};

// Every case is read into a buffer as large as the other readers' text.
void check(const DraftCase& c) {
    SCOPED_TRACE(c.name);
    char quote[6001];
    // No size is passed: the reader takes the room from the array itself, here 6000 bytes and the
    // closing zero, so a plain pointer would not do in its place.
    const EmailDraft d = read_email_draft(c.draft, c.own_name, quote);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(std::string(d.headers), c.headers);
    EXPECT_EQ(std::string(d.lead), c.lead);
    EXPECT_EQ(std::string(d.attribution), c.attribution);
    EXPECT_EQ(d.said.form, c.form);
    EXPECT_STREQ(d.said.date, c.date);
    EXPECT_STREQ(d.said.sender, c.sender);
    EXPECT_STREQ(d.recipient, c.recipient);
    EXPECT_EQ(std::string(quote), c.quote);
    // The text compared above ends at the first zero byte. The length counted by the reader must
    // agree with it, which rules out a zero byte inside the quote.
    EXPECT_EQ(d.quote_len, c.quote.size());
    EXPECT_FALSE(d.quote_cut);
    EXPECT_EQ(std::string(d.tail), c.tail);
    // Headers and lead are the draft's front, byte for byte; the tail is its end.
    EXPECT_EQ(c.draft.compare(0, c.headers.size() + c.lead.size(), c.headers + c.lead), 0);
    EXPECT_EQ(c.draft.compare(c.draft.size() - c.tail.size(), c.tail.size(), c.tail), 0);
}

TEST(EmailDraftTest, RepliesOfEachHost) {
    const std::string mutt_line = std::string(kMuttLine).substr(0, std::string(kMuttLine).size() - 1);
    // From: in the header block wins as the source of the recipient, so the user name "root" is
    // passed over. Flowed text is joined where a line ends in a blank and the next one has the
    // same depth: ">> Could you also bring the " and ">> folding table?" become one line, while
    // the line after them stays apart. A line right before the quote is kept as attribution even
    // when its form is not recognised. "Note:" opens no header block, so it becomes lead.
    const DraftCase cases[] = {
        {"mutt, defaults", kMuttLine + std::string(kMuttQuote) + kOwnSignature, "Nora Whitfield", DraftKind::Reply,
         "", "", mutt_line, AttributionForm::Mutt, "01-03-24", "Dale Brook", "Nora Whitfield", kMuttQuoteText,
         kOwnSignature},
        {"mutt, edit_headers: the recipient from From:, not the password file",
         kHeaders + std::string(kMuttLine) + kMuttQuote + kOwnSignature, "root", DraftKind::Reply, kHeaders, "",
         mutt_line, AttributionForm::Mutt, "01-03-24", "Dale Brook", "Nora Whitfield", kMuttQuoteText,
         kOwnSignature},
        {"mutt, no signature of either",
         std::string(kMuttLine) + "> Hello Nora,\n> \n> See you.\n", nullptr, DraftKind::Reply, "", "", mutt_line,
         AttributionForm::Mutt, "01-03-24", "Dale Brook", "", "Hello Nora,\n\nSee you.", ""},
        {"mutt, text_flowed: soft breaks joined, also in the deeper quote",
         std::string(kMuttLine) +
             ">Thanks for the note about the garden club meeting. I will bring the \n"
             ">seed catalogues.\n"
             ">\n"
             ">> Could you also bring the \n"
             ">> folding table?\n"
             ">> Hard break stays.\n"
             ">-- \n"
             ">Dale\n",
         "Nora Whitfield", DraftKind::Reply, "", "", mutt_line, AttributionForm::Mutt, "01-03-24", "Dale Brook",
         "Nora Whitfield",
         "Thanks for the note about the garden club meeting. I will bring the seed catalogues.\n"
         "\n"
         "> Could you also bring the folding table?\n"
         "> Hard break stays.",
         ""},
        {"mutt, sig_on_top: the user's signature stays in front",
         "-- \nNora Whitfield\n\n" + std::string(kMuttLine) + "> Hello Nora,\n", nullptr, DraftKind::Reply, "",
         "-- \nNora Whitfield\n\n", mutt_line, AttributionForm::Mutt, "01-03-24", "Dale Brook", "", "Hello Nora,",
         ""},
        {"alpine: blank line, attribution, blank line, compacted nested quotes",
         "\nOn Mon, 1 Jan 2024, Dale Brook wrote:\n\n> Hello Nora,\n>\n>> Could you bring the table?\n> -- \n> Dale\n",
         "Nora Whitfield", DraftKind::Reply, "", "\n", "On Mon, 1 Jan 2024, Dale Brook wrote:",
         AttributionForm::Alpine, "01-01-24", "Dale Brook", "Nora Whitfield",
         "Hello Nora,\n\n> Could you bring the table?", ""},
        {"aerc", "On Mon Jan 1, 2024 at 10:00 AM UTC, Dale Brook wrote:\n> Hello Nora,\n> Happy new year.\n",
         "Nora Whitfield", DraftKind::Reply, "", "", "On Mon Jan 1, 2024 at 10:00 AM UTC, Dale Brook wrote:",
         AttributionForm::Aerc, "01-01-24", "Dale Brook", "Nora Whitfield", "Hello Nora,\nHappy new year.", ""},
        {"a name holding a comma",
         "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Brook, Dale wrote:\n> Hello\n", nullptr, DraftKind::Reply, "",
         "", "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Brook, Dale wrote:", AttributionForm::Mutt, "01-03-24",
         "Brook, Dale", "", "Hello", ""},
        {"non-ASCII names and text",
         "From: José Núñez <jose@example.es>\n\n"
         "On Wed, Jan 03, 2024 at 09:05:00AM +0100, Zoë Ångström wrote:\n"
         "> Grüße aus Köln, “heute” ✓ 日本語\n",
         nullptr, DraftKind::Reply, "From: José Núñez <jose@example.es>\n\n", "",
         "On Wed, Jan 03, 2024 at 09:05:00AM +0100, Zoë Ångström wrote:", AttributionForm::Mutt, "01-03-24",
         "Zoë Ångström", "José Núñez", "Grüße aus Köln, “heute” ✓ 日本語", ""},
        {"Gmail's form: no comma before the name, whose address goes",
         "On Wed, Jan 3, 2024 at 9:05 AM Dale Brook <dale@example.com> wrote:\n\n> Hello\n", nullptr,
         DraftKind::Reply, "", "", "On Wed, Jan 3, 2024 at 9:05 AM Dale Brook <dale@example.com> wrote:",
         AttributionForm::Mutt, "01-03-24", "Dale Brook", "", "Hello", ""},
        {"another line ending in wrote: stands for the sender", "Sometime, somebody wrote:\n> Hello\n", nullptr,
         DraftKind::Reply, "", "", "Sometime, somebody wrote:", AttributionForm::Wrote, "", "Sometime, somebody", "",
         "Hello", ""},
        {"an attribution that is not recognised is kept", "Dale Brook meinte:\n> Hallo Nora\n", "Nora Whitfield",
         DraftKind::Reply, "", "", "Dale Brook meinte:", AttributionForm::Unrecognised, "", "", "Nora Whitfield",
         "Hallo Nora", ""},
        {"no attribution at all", "> Hello\n> there\n\nMy answer.\n", nullptr, DraftKind::Reply, "", "", "",
         AttributionForm::None, "", "", "", "Hello\nthere", "\nMy answer.\n"},
        {"a CR before each LF", "Dale Brook wrote:\r\n> Hello\r\n> \r\n> there\r\n", nullptr, DraftKind::Reply, "",
         "", "Dale Brook wrote:", AttributionForm::Wrote, "", "Dale Brook", "", "Hello\n\nthere", ""},
        {"empty quoted lines at either end go", std::string(kMuttLine) + "> \n>\n> Hello\n> \n> \n", nullptr,
         DraftKind::Reply, "", "", mutt_line, AttributionForm::Mutt, "01-03-24", "Dale Brook", "", "Hello", ""},
        {"a line that only looks like a header starts no header block",
         "Note: read this first\n\nDale Brook wrote:\n> Hello\n", nullptr, DraftKind::Reply, "",
         "Note: read this first\n\n", "Dale Brook wrote:", AttributionForm::Wrote, "", "Dale Brook", "", "Hello",
         ""},
        {"folded header lines belong to the block",
         "Subject: Re: a long\n subject line\nFrom: \"Whitfield, Nora\"\n <nora@example.org>\n\n> Hi\n", nullptr,
         DraftKind::Reply, "Subject: Re: a long\n subject line\nFrom: \"Whitfield, Nora\"\n <nora@example.org>\n\n",
         "", "", AttributionForm::None, "", "", "Whitfield, Nora", "Hi", ""},
    };
    // The comparisons in check() are EXPECT_, so a case that fails does not hide those after it.
    for (const DraftCase& c : cases) check(c);
}

TEST(EmailDraftTest, QuoteMarkersAndSignature) {
    // One '>' and at most one blank after it go: ">  indented" keeps a blank, ">>> compact" keeps
    // two marks. A "-- " line at the outer level opens a signature running to the end of the
    // quote, unless a deeper quote or an "Original Message" rule follows. Then it stays as text,
    // trimmed to "--", and is not joined to the name below although it ended in a blank. The zero
    // byte needs the length 22 spelled out, 12 + 6 + 4, because the constructor without one would
    // stop at it.
    const DraftCase cases[] = {
        {"exactly one level goes: '>' and one blank",
         "Dale wrote:\n> one\n>two\n>  indented\n> > deeper\n> >> deepest\n>>> compact\n", nullptr, DraftKind::Reply,
         "", "", "Dale wrote:", AttributionForm::Wrote, "", "Dale", "",
         "one\ntwo\n indented\n> deeper\n>> deepest\n>> compact", ""},
        {"a > inside a line stays", "Dale wrote:\n> 3 > 2, and a->b\n", nullptr, DraftKind::Reply, "", "",
         "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "3 > 2, and a->b", ""},
        {"the signature is left out up to the end of the quote",
         "Dale wrote:\n> text\n> -- \n> Dale\n> Plot 14\n>\n\nAnswer\n", nullptr, DraftKind::Reply, "", "",
         "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "text", "\nAnswer\n"},
        {"a top-posted letter: the history after the signature stays, mark and all",
         "Dale wrote:\n> See you then.\n> -- \n> Dale\n> On Tue, 2 Jan 2024, Nora Whitfield wrote:\n"
         "> > Does Saturday work?\n",
         nullptr, DraftKind::Reply, "", "", "Dale wrote:", AttributionForm::Wrote, "", "Dale", "",
         "See you then.\n--\nDale\nOn Tue, 2 Jan 2024, Nora Whitfield wrote:\n> Does Saturday work?", ""},
        {"a deeper quote after the signature stays", "Dale wrote:\n> text\n> -- \n> Dale\n> > older text\n", nullptr,
         DraftKind::Reply, "", "", "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "text\n--\nDale\n> older text",
         ""},
        {"an Outlook rule after the signature stays",
         "Dale wrote:\n> text\n> -- \n> Dale\n> -----Original Message-----\n> From: Nora\n", nullptr, DraftKind::Reply,
         "", "", "Dale wrote:", AttributionForm::Wrote, "", "Dale", "",
         "text\n--\nDale\n-----Original Message-----\nFrom: Nora", ""},
        {"a signature inside a deeper quote stays", "Dale wrote:\n> text\n> > -- \n> > Old sig\n", nullptr,
         DraftKind::Reply, "", "", "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "text\n> --\n> Old sig",
         ""},
        {"'--' without its blank is text", "Dale wrote:\n> text\n> --\n> more\n", nullptr, DraftKind::Reply, "", "",
         "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "text\n--\nmore", ""},
        {"only the first run of quoted lines is the quote",
         "Dale wrote:\n> first\n\nMy answer\n> second\n", nullptr, DraftKind::Reply, "", "", "Dale wrote:",
         AttributionForm::Wrote, "", "Dale", "", "first", "\nMy answer\n> second\n"},
        {"trailing blanks go, a soft break before a deeper line is no join",
         "Dale wrote:\n> text   \n> > deeper\n", nullptr, DraftKind::Reply, "", "", "Dale wrote:",
         AttributionForm::Wrote, "", "Dale", "", "text\n> deeper", ""},
        {"the last line without a line feed", "Dale wrote:\n> end", nullptr, DraftKind::Reply, "", "",
         "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "end", ""},
        {"a zero byte does not end the quote", std::string("Dale wrote:\n> a\0b\n> c\n", 22), nullptr,
         DraftKind::Reply, "", "", "Dale wrote:", AttributionForm::Wrote, "", "Dale", "", "a?b\nc", ""},
    };
    for (const DraftCase& c : cases) check(c);
}

// The lines of the signature left out are counted, so a run can tell of more than a
// signature would hold.
TEST(EmailDraftTest, SignatureLinesLeftOut) {
    struct Case {
        const char* name;
        std::string draft;
        // -1 when no signature was taken off the quote.
        int lines;
    };
    std::string long_sig = "Dale wrote:\n> text\n> -- \n";
    for (int i = 0; i < 12; ++i) long_sig += "> line " + std::to_string(i) + "\n";
    // Counting starts after the "-- " line: Dale and Plot 14 make 2, and the two empty quoted
    // lines behind them add nothing. A "-- " with older mail after it is part of the letter's text
    // and gives -1, the same as a letter without one.
    const Case cases[] = {
        {"no signature", "Dale wrote:\n> text\n", -1},
        {"two lines, empty ones at the end not counted", "Dale wrote:\n> text\n> -- \n> Dale\n> Plot 14\n>\n>\n", 2},
        {"twelve lines", long_sig, 12},
        {"history after it: no signature", "Dale wrote:\n> text\n> -- \n> Dale\n> > older\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char quote[6001];
        EXPECT_EQ(read_email_draft(c.draft, nullptr, quote).signature_lines, c.lines);
    }
}

TEST(EmailDraftTest, DraftsWithNothingToFrame) {
    // To: and Subject: are empty, as in a letter just begun; the empty line at the end closes the
    // block and belongs to it.
    const std::string headers_only = "From: Nora Whitfield <nora@example.org>\nTo: \nSubject: \n\n";
    const std::string forward =
        "----- Forwarded message from Dale Brook <dale@example.com> -----\n\nDate: Wed, 3 Jan 2024\n\n"
        "Hello Nora,\n\n----- End forwarded message -----\n";
    // With no quote to frame, whatever follows the header block is lead, and attribution and tail
    // stay empty. That holds even where an attribution line is present: with just blanks and a
    // signature quoted below it, the draft as a whole comes back as lead. The recipient is still
    // worked out. In the forward, "Date:" comes after the opening rule and so starts no header
    // block. A block that runs to the end of the draft needs no empty line after it.
    const DraftCase cases[] = {
        {"a new letter: an empty file", "", "Nora Whitfield", DraftKind::NothingToFrame, "", "", "",
         AttributionForm::None, "", "", "Nora Whitfield", "", ""},
        {"a new letter: only the signature", kOwnSignature, nullptr, DraftKind::NothingToFrame, "", kOwnSignature,
         "", AttributionForm::None, "", "", "", "", ""},
        {"a new letter with edit_headers", headers_only + kOwnSignature, nullptr, DraftKind::NothingToFrame,
         headers_only, kOwnSignature, "", AttributionForm::None, "", "", "Nora Whitfield", "", ""},
        {"a header block alone, no empty line after it", "To: dale@example.com\nSubject: hi", nullptr,
         DraftKind::NothingToFrame, "To: dale@example.com\nSubject: hi", "", "", AttributionForm::None, "", "", "",
         "", ""},
        {"a forward", forward, nullptr, DraftKind::NothingToFrame, "", forward, "", AttributionForm::None, "", "", "",
         "", ""},
        {"include=no: a reply without the quote", kHeaders + std::string("\n-- \nNora\n"), nullptr,
         DraftKind::NothingToFrame, kHeaders, "\n-- \nNora\n", "", AttributionForm::None, "", "", "Nora Whitfield",
         "", ""},
        {"a quote of nothing but blanks and the signature",
         std::string(kMuttLine) + "> \n>\n> -- \n> Dale\n", nullptr, DraftKind::NothingToFrame, "",
         std::string(kMuttLine) + "> \n>\n> -- \n> Dale\n", "", AttributionForm::None, "", "", "", "", ""},
    };
    for (const DraftCase& c : cases) check(c);
}

TEST(EmailDraftTest, RecipientFromTheFromHeader) {
    struct Case {
        const char* name;
        const char* from;  // the From: line, or nullptr for none
        // Set to "x" where From: gives a name, so that a wrong fall-back would show in the result.
        const char* own_name;
        const char* want;
    };
    // A quoted name loses its quotes and backslashes, and the comma inside it separates no
    // addresses, unlike the one after '>' in the list of two. A comment in round brackets is
    // preferred to the bare address in front of it. An empty From: is treated like a missing one.
    const Case cases[] = {
        {"display name", "From: Nora Whitfield <nora@example.org>", "x", "Nora Whitfield"},
        {"quoted display name with a comma and an escape", "From: \"Whitfield, \\\"Nora\\\"\" <nora@example.org>",
         "x", "Whitfield, \"Nora\""},
        {"address only", "From: nora@example.org", "x", "nora@example.org"},
        {"address in angle brackets only", "From: <nora@example.org>", "x", "nora@example.org"},
        {"name as a comment", "From: nora@example.org (Nora Whitfield)", "x", "Nora Whitfield"},
        {"the first of two addresses", "From: Nora Whitfield <nora@example.org>, Dale <dale@example.com>", "x",
         "Nora Whitfield"},
        {"header name in another case", "FROM: Nora Whitfield <n@example.org>", "x", "Nora Whitfield"},
        {"an empty From: takes the user's own name", "From: ", "Nora W", "Nora W"},
        {"no From: takes the user's own name", nullptr, "Nora W", "Nora W"},
        {"neither: no recipient", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Subject: is there in either case, so the draft starts with a header block also when
        // From: is missing.
        std::string draft = c.from ? std::string(c.from) + "\nSubject: Re: x\n\n" : "Subject: Re: x\n\n";
        draft += "Dale wrote:\n> text\n";
        char quote[64];
        const EmailDraft d = read_email_draft(draft, c.own_name, quote);
        EXPECT_STREQ(d.recipient, c.want);
        // However the name is written in the header, nothing of it may reach the quote, which
        // stays the same.
        EXPECT_STREQ(quote, "text");
    }
}

// The names of the sentence: addresses dropped, encoded words decoded into the reply's
// charset, an attribution without a name taking the one in To:.
TEST(EmailDraftTest, NamesOfTheSentence) {
    struct Case {
        const char* name;
        std::string headers;
        std::string attribution;
        // The encoding the names are to be returned in, whatever the encoded words themselves use.
        const char* charset;
        AttributionForm form;
        const char* sender;
        const char* recipient;
    };
    // An address after a name goes, brackets included, while an address alone stays and loses just
    // its brackets. In a Q word "_" stands for a blank and "=C3=AB" for the two bytes of ë; the
    // one byte "=FC" of an ISO-8859-1 word has to become two in a UTF-8 reply. When the line has
    // no name, To: supplies one. Without To: the form falls to Unrecognised, though
    // read_attribution() by itself calls the same line Aerc.
    const Case cases[] = {
        {"Name <address>: the name", "", "Dale Brook <dale@example.org> wrote:", "UTF-8", AttributionForm::Wrote,
         "Dale Brook", ""},
        {"a quoted name", "", "On Mon, 1 Jan 2024, \"Brook, Dale\" <dale@example.org> wrote:", "UTF-8",
         AttributionForm::Alpine, "Brook, Dale", ""},
        {"a bare address stays", "", "On Mon, 1 Jan 2024, <dale@example.org> wrote:", "UTF-8", AttributionForm::Alpine,
         "dale@example.org", ""},
        {"Gmail's Spanish form: the address in brackets goes", "",
         "El mi\u00E9, 3 ene 2024 a las 9:05, Dale Brook (<d@example.com>) escribi\u00F3:", "UTF-8",
         AttributionForm::Dated, "Dale Brook", ""},
        {"encoded words in From: and in the attribution",
         "From: =?UTF-8?Q?Zo=C3=AB_=C3=85ngstr=C3=B6m?= <zoe@example.se>\nSubject: Re: x\n\n",
         "On Mon, 1 Jan 2024, =?ISO-8859-1?Q?J=FCrgen?= <j@example.de> wrote:", "UTF-8", AttributionForm::Alpine,
         "Jürgen", "Zoë Ångström"},
        {"decoded into Latin-1 for a Latin-1 reply", "From: =?UTF-8?B?Wm/DqyDDhW5nc3Ryw7Zt?= <z@example.se>\n\n",
         "=?UTF-8?Q?J=C3=BCrgen?= schrieb:", "ISO-8859-1", AttributionForm::Wrote, "J\xFCrgen",
         "Zo\xEB \xC5ngstr\xF6m"},
        {"aerc with no name: the name in To:", "To: Dale Brook <dale@example.org>\nSubject: Re: x\n\n",
         "On Mon Jan 1, 2024 at 10:00 AM UTC, wrote:", "UTF-8", AttributionForm::Aerc, "Dale Brook", ""},
        {"aerc with no name and no To:: kept as it is", "", "On Mon Jan 1, 2024 at 10:00 AM UTC, wrote:", "UTF-8",
         AttributionForm::Unrecognised, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string draft = c.headers + c.attribution + "\n> Hello\n";
        char quote[64];
        // Other tests leave the charset argument out; here it is given because the bytes of the
        // result depend on it.
        const EmailDraft d = read_email_draft(draft, nullptr, quote, c.charset);
        EXPECT_EQ(d.said.form, c.form);
        EXPECT_STREQ(d.said.sender, c.sender);
        EXPECT_STREQ(d.recipient, c.recipient);
        // Dropping addresses and decoding words concern the sender alone; the line itself is
        // returned as it stood.
        EXPECT_EQ(std::string(d.attribution), c.attribution);
        EXPECT_STREQ(quote, "Hello");
    }
}

TEST(EmailDraftTest, LongNamesAreCutAtACharacterBoundary) {
    // The name has to be longer than the room for it: 200 letters of two bytes make 400.
    std::string name;
    while (name.size() < 400) name += "é";  // two bytes each
    char quote[16];
    const EmailDraft d = read_email_draft("From: " + name + " <x@example.org>\n\n" + name + " wrote:\n> t\n", nullptr, quote);
    // At most kAttributionNameCap - 1 bytes fit before the closing zero. An odd number of them
    // would split the last letter, so the remainder of the division by 2 comes off: if 63 bytes
    // fitted, 62 would be kept, which is 31 whole letters.
    EXPECT_EQ(std::string(d.recipient), name.substr(0, kAttributionNameCap - 1 - (kAttributionNameCap - 1) % 2));
    // The name from the header and the one from the attribution are cut at the same length.
    EXPECT_EQ(std::string(d.said.sender), std::string(d.recipient));
}

// A quote longer than the buffer is cut after its last whole line; one line alone after its
// last whole character.
TEST(EmailDraftTest, LongQuotesAreCutToTheBuffer) {
    std::string draft = "Dale wrote:\n";
    // The quote as it would read uncut, built alongside the draft but without the markers.
    std::string all;
    for (int i = 0; i < 2000; ++i) {
        draft += "> line " + std::to_string(i) + "\n";
        // The feed goes in front of each line but the first, so that none is left at the end.
        all += (i ? "\nline " : "line ") + std::to_string(i);
    }
    draft += kOwnSignature;
    const std::string want = all.substr(0, all.rfind('\n', 6000));  // the whole lines within 6000 bytes
    char quote[6001];
    EmailDraft d = read_email_draft(draft, nullptr, quote);
    // A cut quote is still a quote: the kind does not change, and quote_cut alone reports the
    // loss.
    EXPECT_EQ(d.kind, DraftKind::Reply);
    EXPECT_TRUE(d.quote_cut);
    EXPECT_EQ(std::string(quote), want);
    EXPECT_EQ(d.quote_len, want.size());
    EXPECT_EQ(std::string(d.tail), kOwnSignature);  // the rest of the draft is still all there

    // A single line longer than the room has no feed to cut at, so the end of a character has to
    // serve instead of the end of a line.
    char small[8];
    d = read_email_draft("> aéééé\n", nullptr, small);  // 'a' and two bytes each: 7 bytes fit only "aééé"
    EXPECT_TRUE(d.quote_cut);
    EXPECT_STREQ(small, "a\xC3\xA9\xC3\xA9\xC3\xA9");
}

// Drafts as neomutt 20220429 wrote them for a reply (tests/readers/drafts/): the defaults,
// edit_headers, text_flowed and sig_on_top. The quote reads the same in all four.
TEST(EmailDraftTest, DraftsNeomuttWrote) {
    // The marks still here belong to deeper quotes, one level having gone from each quoted line.
    // As one text serves for the four files, the flowed draft has to come out with the very line
    // breaks of the others.
    const std::string quote_text =
        "Hello Nora,\n"
        "\n"
        "Thanks for the note about the garden club meeting. I will bring the seed\n"
        "catalogues and the list of plants we talked about, so that everyone can\n"
        "pick what they want for the spring beds. Grüße, “Zoë” ✓\n"
        "\n"
        "> Could you also bring the folding table?\n"
        ">> And the chairs?\n"
        "\n"
        "Yes, the table fits in the car.";
    // Cc:, Bcc: and Reply-To: have no blank after the colon here, unlike in kHeaders. The block is
    // compared byte for byte, so that difference matters.
    const std::string headers =
        "From: Nora Whitfield <nora@example.org>\nTo: Dale Brook <dale@example.com>\nCc:\nBcc:\n"
        "Subject: Re: Garden club\nReply-To:\nIn-Reply-To: <1@example.com>\n\n";
    const std::string signature = "\n-- \nNora Whitfield\n";
    struct Case {
        const char* file;
        std::string headers;
        std::string lead;
        const char* recipient;
        std::string tail;
    };
    // The signature changes its field: it is the tail in three of the files and the lead in the
    // sig_on_top one, where nothing follows the quote. The recipient is known just from the draft
    // with headers, because the loop below passes no name of the user's own.
    const Case cases[] = {
        {"neomutt-default.txt", "", "", "", signature},
        {"neomutt-headers.txt", headers, "", "Nora Whitfield", signature},
        {"neomutt-flowed.txt", "", "", "", signature},
        {"neomutt-sigtop.txt", "", signature, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The drafts lie in the source tree, so KTAMRO_SOURCE_DIR must name its root.
        const std::string draft = test::read_file(std::string(KTAMRO_SOURCE_DIR) + "/tests/readers/drafts/" + c.file);
        // An empty draft would otherwise show up as a row of puzzling mismatches. ASSERT_ leaves
        // the test at once, so the files after this one are not tried.
        ASSERT_FALSE(draft.empty());
        char quote[6001];
        const EmailDraft d = read_email_draft(draft, nullptr, quote);
        EXPECT_EQ(d.kind, DraftKind::Reply);
        EXPECT_EQ(std::string(d.headers), c.headers);
        EXPECT_EQ(std::string(d.lead), c.lead);
        EXPECT_EQ(std::string(d.attribution), "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:");
        EXPECT_EQ(d.said.form, AttributionForm::Mutt);
        EXPECT_STREQ(d.said.date, "01-03-24");
        EXPECT_STREQ(d.said.sender, "Dale Brook");
        EXPECT_STREQ(d.recipient, c.recipient);
        EXPECT_EQ(std::string(quote), quote_text);
        EXPECT_EQ(std::string(d.tail), c.tail);
    }
}

TEST(AttributionTest, DateFirstThenTheSender) {
    struct Case {
        const char* name;
        const char* line;
        AttributionForm form;
        // Month, day and year in two digits each, whatever their order on the line; empty when no
        // date was read.
        const char* date;
        // Kept as the line has it, with an address behind the name left in; read_email_draft()
        // returns such names without the address.
        const char* sender;
    };
    // The order of the numbers follows the language: "On 1/3/24" and "El 3/1/24" are both January
    // 3, but a first number above 12, as in 13/1/2024, is the day in English too. When a date
    // fails its checks, as with day 32 or the year 202, everything before the verb becomes the
    // sender and the form is Wrote. "jui" fits both juin and juillet, so it is no month. The
    // Latin-1 literal is split after \xE9 because the c of "crit" would be read as another
    // hexadecimal digit.
    const Case cases[] = {
        {"mutt", "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:", AttributionForm::Mutt, "01-03-24",
         "Dale Brook"},
        {"mutt, PM and a zone name", "On Sun, Dec 31, 1999 at 11:59:59PM EST, Dale Brook wrote:",
         AttributionForm::Mutt, "12-31-99", "Dale Brook"},
        {"alpine", "On Mon, 1 Jan 2024, Dale Brook wrote:", AttributionForm::Alpine, "01-01-24", "Dale Brook"},
        {"alpine with a time", "On Wed, 3 Jan 2024 09:05:00 +0100, Dale Brook wrote:", AttributionForm::Alpine,
         "01-03-24", "Dale Brook"},
        {"aerc", "On Mon Jan 1, 2024 at 10:00 AM UTC, Dale Brook wrote:", AttributionForm::Aerc, "01-01-24",
         "Dale Brook"},
        {"full month and weekday names, any case", "On wednesday, JANUARY 3, 2024, Dale Brook wrote:",
         AttributionForm::Mutt, "01-03-24", "Dale Brook"},
        {"no weekday, two-digit year", "On Feb 29, 96, Dale Brook wrote:", AttributionForm::Mutt, "02-29-96",
         "Dale Brook"},
        {"a comma in the name", "On Mon, 1 Jan 2024, Brook, Dale wrote:", AttributionForm::Alpine, "01-01-24",
         "Brook, Dale"},
        {"blanks and a CR at the end", "On Mon, 1 Jan 2024, Dale Brook wrote:  \r", AttributionForm::Alpine,
         "01-01-24", "Dale Brook"},
        {"an e-mail address for a name", "On Mon, 1 Jan 2024, dale@example.com wrote:", AttributionForm::Alpine,
         "01-01-24", "dale@example.com"},
        {"day 32 is no date", "On Mon, 32 Jan 2024, Dale Brook wrote:", AttributionForm::Wrote, "",
         "On Mon, 32 Jan 2024, Dale Brook"},
        {"a month and weekday of another language", "On Mo, 1 Januar 2024, Dale Brook wrote:", AttributionForm::Alpine,
         "01-01-24", "Dale Brook"},
        {"ISO date and time", "On 2024-01-03 09:05, Dale Brook wrote:", AttributionForm::Dated, "01-03-24",
         "Dale Brook"},
        {"ISO date with seconds and a zone", "On 2024-01-03 09:05:00 +0100, Dale Brook wrote:", AttributionForm::Dated,
         "01-03-24", "Dale Brook"},
        {"RFC 2822 date", "On Wed, 03 Jan 2024 09:05:00 -0500, Dale Brook wrote:", AttributionForm::Alpine,
         "01-03-24", "Dale Brook"},
        {"Gmail: the address after the name, no comma", "On Wed, Jan 3, 2024 at 9:05 AM Dale Brook <dale@example.com> wrote:",
         AttributionForm::Mutt, "01-03-24", "Dale Brook <dale@example.com>"},
        {"Thunderbird, English: month first", "On 1/3/24 9:05 AM, Dale Brook wrote:", AttributionForm::Dated,
         "01-03-24", "Dale Brook"},
        {"Gmail and Thunderbird of today: a narrow no-break space before AM",
         "On Wed, Jan 3, 2024 at 9:05\u202FAM Dale Brook <dale@example.com> wrote:", AttributionForm::Mutt, "01-03-24",
         "Dale Brook <dale@example.com>"},
        {"a no-break space before PM", "On 1/3/24 9:05\u00A0PM, Dale Brook wrote:", AttributionForm::Dated, "01-03-24",
         "Dale Brook"},
        {"Thunderbird, English: a first number above 12 is the day", "On 13/1/2024 09:05, Dale Brook wrote:",
         AttributionForm::Dated, "01-13-24", "Dale Brook"},
        {"Thunderbird, German", "Am 03.01.24 um 09:05 schrieb Dale Brook:", AttributionForm::Dated, "01-03-24",
         "Dale Brook"},
        {"mutt, German", "Am Mi, 03. Jan 2024 um 09:05:00 +0100 schrieb Dale Brook:", AttributionForm::Dated,
         "01-03-24", "Dale Brook"},
        {"German with Uhr and a full month", "Am Mittwoch, 3. Januar 2024 um 09:05 Uhr schrieb Dale Brook:",
         AttributionForm::Dated, "01-03-24", "Dale Brook"},
        {"Thunderbird, French", "Le 03/01/2024 \u00E0 09:05, Dale Brook a \u00E9crit :", AttributionForm::Dated,
         "01-03-24", "Dale Brook"},
        {"mutt, French", "Le mer. 03 janv. 2024 \u00E0 09:05:00 +0100, Dale Brook a \u00E9crit :",
         AttributionForm::Dated, "01-03-24", "Dale Brook"},
        {"French in Latin-1", "Le 03/01/2024 \xE0 09:05, Dale Brook a \xE9" "crit :", AttributionForm::Dated,
         "01-03-24", "Dale Brook"},
        {"French, a month with an accent", "Le 3 f\u00E9vrier 2024, Dale Brook a \u00E9crit\u00A0:",
         AttributionForm::Dated, "02-03-24", "Dale Brook"},
        {"Thunderbird, Spanish", "El 3/1/24 a las 9:05, Dale Brook escribi\u00F3:", AttributionForm::Dated,
         "01-03-24", "Dale Brook"},
        {"Spanish, long form", "El mi\u00E9rcoles, 3 de enero de 2024, Dale Brook escribi\u00F3:",
         AttributionForm::Dated, "01-03-24", "Dale Brook"},
        {"Thunderbird, Italian", "Il 03/01/24 09:05, Dale Brook ha scritto:", AttributionForm::Dated, "01-03-24",
         "Dale Brook"},
        {"Italian, Gmail's form", "Il giorno mer 3 gen 2024 alle ore 09:05 Dale Brook <d@example.com> ha scritto:",
         AttributionForm::Dated, "01-03-24", "Dale Brook <d@example.com>"},
        {"German, Gmail's form", "Am Mi., 3. Jan. 2024 um 09:05 Uhr schrieb Dale Brook <d@example.com>:",
         AttributionForm::Dated, "01-03-24", "Dale Brook <d@example.com>"},
        {"Spanish, Gmail's form", "El mi\u00E9, 3 ene 2024 a las 9:05, Dale Brook (<d@example.com>) escribi\u00F3:",
         AttributionForm::Dated, "01-03-24", "Dale Brook (<d@example.com>)"},
        {"Thunderbird, Dutch", "Op 03-01-2024 om 09:05 schreef Dale Brook:", AttributionForm::Dated, "01-03-24",
         "Dale Brook"},
        {"Dutch, an abbreviated month", "Op wo 3 mrt. 2024 om 09:05 schreef Dale Brook:", AttributionForm::Dated,
         "03-03-24", "Dale Brook"},
        {"German without a date", "Dale Brook schrieb:", AttributionForm::Wrote, "", "Dale Brook"},
        {"French without a date", "Dale Brook a \u00E9crit :", AttributionForm::Wrote, "", "Dale Brook"},
        {"Spanish without a date", "Dale Brook escribi\u00F3:", AttributionForm::Wrote, "", "Dale Brook"},
        {"Italian without a date", "Dale Brook ha scritto:", AttributionForm::Wrote, "", "Dale Brook"},
        {"Dutch without a date", "Dale Brook schreef:", AttributionForm::Wrote, "", "Dale Brook"},
        {"a month prefix of two months is none", "Le 3 jui 2024, Dale a \u00E9crit :", AttributionForm::Wrote, "",
         "Le 3 jui 2024, Dale"},
        {"a three-digit year is no year", "On Jan 3, 202, Dale wrote:", AttributionForm::Wrote, "",
         "On Jan 3, 202, Dale"},
        {"no name after the date (aerc's form for a sender without one)", "On Mon Jan 1, 2024 at 10:00 AM UTC, wrote:",
         AttributionForm::Aerc, "01-01-24", ""},
        {"just wrote:", "wrote:", AttributionForm::Unrecognised, "", ""},
        {"another verb", "Am 01.01.2024 meinte Dale Brook:", AttributionForm::Unrecognised, "", ""},
        {"an empty line", "   ", AttributionForm::None, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is read by itself, with no headers to fill a gap, so the form Aerc with an
        // empty sender is a proper result here.
        const Attribution a = read_attribution(c.line);
        EXPECT_EQ(a.form, c.form);
        EXPECT_STREQ(a.date, c.date);
        // An empty sender has more than one meaning, which the form tells apart: here it comes
        // with Aerc, Unrecognised or None.
        EXPECT_STREQ(a.sender, c.sender);
    }
}

}  // namespace
