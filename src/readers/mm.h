// SPDX-License-Identifier: MIT
// The MultiMail reader: the quote file MultiMail hands its editor, read and replaced in place.
#pragma once
#include <cstddef>
#include <cstring>

#include "core/failure.h"
#include "core/message.h"

// The QuoteHead a quote file begins with.
enum class MmQuoteHead {
    None,     // none this reader knows: a new letter, a letter edited again, an InetQuote, a forward
    Default,  // MultiMail's default, "-=> %f wrote to %t <=-"
    Dated,    // "-=> From: %f%n-=> To: %t%n-=> Date: %d", which carries the date as well
};

// The QuoteHead that text (a quote file's text, zero-terminated) begins with.
MmQuoteHead mm_quote_head(const char* text);

// The QuoteHead of the file at path (a DOS path; a host path on drive C:), None when it
// cannot be read or does not exist. Reads the file's text as multimail does.
MmQuoteHead mm_file_quote_head(const char* path);

// Sets initials to the letters MultiMail quotes a name with: its first letter, then the first
// letters of its second and of its last word (Dale Brook: DB, Margaret Anne Smith: MAS); a
// one-word name gives its first two letters (Sysop: Sy). Cut to the capacity of initials.
template <std::size_t N>
void mm_initials(char (&initials)[N], const char* name) {
    const char* words[3] = {};  // first, second, last word
    int count = 0;
    for (const char* p = name; *p; ++p) {
        if (*p == ' ' || (p != name && p[-1] != ' ')) continue;
        if (count < 2) words[count] = p;
        words[2] = p;
        ++count;
    }
    char letters[4] = {};
    std::size_t n = 0;
    if (count == 1) {
        letters[n++] = words[0][0];
        if (words[0][1] != '\0' && words[0][1] != ' ') letters[n++] = words[0][1];
    } else if (count > 1) {
        letters[n++] = words[0][0];
        letters[n++] = words[1][0];
        if (count > 2) letters[n++] = words[2][0];
    }
    const std::size_t keep = n < N - 1 ? n : N - 1;
    std::memcpy(initials, letters, keep);
    initials[keep] = '\0';
}

// Reads the quote file `path`, which the reply replaces: the date (empty for the default
// QuoteHead), sender and recipient from the QuoteHead, their initials by MultiMail's rule (the
// recipient's cut to two), and as the text to quote what follows the QuoteHead and its blank
// line, with MultiMail's line-start prefixes undone: " DB> text" gives "text", an already
// quoted " NW> text" gives "NW> text". The echo's machine lines are left out: kludge lines
// (^A, "@MSGID:" and the like), SEEN-BY and origin lines (" * Origin: ..."), and a tear line
// ("---", "--- ...") that only they follow; the sender's text and tagline stay. The quote
// string becomes ">". At most the first 6000 characters are read, cut at their last line
// feed. Fails ("Error opening", "Error reading", a key wait) when the file cannot be opened
// or read.
Result<Reading> multimail(const char* path);
