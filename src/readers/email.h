// SPDX-License-Identifier: MIT
// The draft an e-mail program (mutt, neomutt, alpine, aerc) or a news reader (slrn, tin) hands
// its editor: the header block, what stands before the attribution, the attribution, the
// quote, and the rest.
#pragma once
#include <cstddef>
#include <string_view>

#include "readers/attribution.h"

// Bytes of a charset name (the charset parameter of Content-Type), and the terminator.
constexpr size_t kDraftCharsetCap = 40;

// Whether the draft holds a quote to frame.
enum class DraftKind {
    Reply,           // a quote, framed in the reply
    NothingToFrame,  // a new letter or post, a forward, only a signature, a reply without the quote
    NewsMailReply,   // a news reader's reply by mail to an article's author ("In comp.misc, you
                     // wrote:", X-Newsgroups:): like NothingToFrame, nothing is framed
};

// The parts of a draft. The views point into the draft that was read; in order they are
// contiguous but for the attribution's line end, the blank lines after the attribution and
// the quote itself: headers + lead is everything before the attribution, tail everything
// after the quote.
struct EmailDraft {
    DraftKind kind = DraftKind::NothingToFrame;
    std::string_view headers;      // the leading header block with its closing empty line, or empty
    std::string_view lead;         // between the header block and the attribution, e.g. alpine's
                                   // blank line or a signature on top; the whole rest of the draft
                                   // after the header block when there is nothing to frame
    std::string_view attribution;  // the attribution line, without its line end; empty for None
    Attribution said;              // its form, date and sender
    char recipient[kAttributionNameCap] = {};  // the name in From:, else the user's own; may be empty;
                                               // a followup's newsgroups ("comp.misc, rec.gardens")
    bool followup = false;         // a followup to a news article: the header block has Newsgroups:
    size_t first_group = 0;        // bytes of recipient that name a followup's first group
    char charset[kDraftCharsetCap] = {};       // the charset Content-Type names, or empty
    std::string_view tail;         // everything after the quote, byte for byte
    size_t quote_len = 0;          // bytes of the quote text in the caller's buffer
    bool quote_cut = false;        // the quote did not fit the buffer and lost its last lines
    int signature_lines = -1;      // the lines of the sender's signature left out after its
                                   // mark; -1 when none was
};

// Everything before the attribution (before the quote when there is none): the header block
// and the lead, which stand together in the draft.
inline std::string_view front_of(const EmailDraft& d) {
    return std::string_view(d.headers.data(), d.headers.size() + d.lead.size());
}

// Reads a draft: UTF-8 bytes with LF line ends (a CR before a LF is ignored), of any length.
//
// - The header block (edit_headers) is the run of header lines ("Name: value", and folded
//   lines starting with a blank or tab) up to the first empty line, when one of them is From:,
//   To:, Subject: or Newsgroups:.
// - The quote is the first run of lines that begin with '>'. The attribution is the last
//   non-blank line before it, blank lines between allowed, and after the header block; it is
//   read by read_attribution.
// - The quote text goes into quote (cap bytes, terminator included): one level removed from
//   each line ('>' and one optional blank); deeper markers stay. A line ending in a blank (a
//   soft break of format=flowed) is joined to the next when that has the same quote depth. The
//   sender's signature, from a line that reads "-- " to the end of the quote, is left out when
//   nothing but the signature follows it: a deeper quote, an attribution or a "-----" rule
//   after it (the history of a top-posted letter) keeps the mark and all after it. Empty
//   lines at either end are left out. Lines end in LF, the last one in none; a zero
//   byte becomes '?', so the text is a string of quote_len characters. A text
//   longer than the buffer is cut after its last whole line that fits (after the last
//   character that fits, for a single line), and quote_cut is set.
// - The recipient is the display name of From: (its address when it has no name), else
//   own_name (nullptr for none), cut to the buffer before a UTF-8 character that does not fit.
//   A draft whose header block has a Newsgroups: field that names a group is a followup: the
//   recipient is its groups (see join_newsgroups), first_group the length of the first.
// - The sender is the attribution's, its address dropped ("Dale Brook <dale@...>" is Dale
//   Brook; a bare address stays); for a dated attribution with no name, the name in To:, and
//   without one the attribution is Unrecognised (kept as it is).
// - RFC 2047 encoded words in the names are decoded into charset (a name iconv knows).
// - charset is the charset parameter of the header block's Content-Type (quotes removed), when
//   it fits the buffer; else empty.
// - With no quote, or a quote with nothing but blanks and the signature, the draft is
//   NothingToFrame and quote is empty. A draft that is no followup, whose attribution names
//   "you" as the sender or whose header block has X-Newsgroups:, is a NewsMailReply, its quote
//   empty too.
// cap must be at least 1.
EmailDraft read_email_draft(std::string_view draft, const char* own_name, char* quote, size_t cap,
                            const char* charset = "UTF-8");

// The same, into a fixed array.
template <size_t N>
EmailDraft read_email_draft(std::string_view draft, const char* own_name, char (&quote)[N],
                            const char* charset = "UTF-8") {
    return read_email_draft(draft, own_name, quote, N, charset);
}

// The charset the draft's header block declares (its Content-Type's charset parameter), as
// read_email_draft fills EmailDraft::charset; empty for none.
void read_declared_charset(std::string_view draft, char (&out)[kDraftCharsetCap]);
