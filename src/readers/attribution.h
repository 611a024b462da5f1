// SPDX-License-Identifier: MIT
// The attribution line an e-mail program or a news reader puts above a quote, in English,
// German, French, Spanish, Italian or Dutch: its date and its sender.
#pragma once
#include <cstddef>
#include <string_view>

// How an attribution line was read.
enum class AttributionForm {
    None,          // there is no attribution line
    Mutt,          // "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:" (mutt, neomutt)
    Alpine,        // "On Mon, 1 Jan 2024, Dale Brook wrote:"
    Aerc,          // "On Mon Jan 1, 2024 at 10:00 AM UTC, Dale Brook wrote:"
    Dated,         // another dated form: ISO or numeric dates (Thunderbird), or another language:
                   // "Am 03.01.24 um 09:05 schrieb Dale Brook:", "Le ... a écrit :", "El ...
                   // escribió:", "Il ... ha scritto:", "Op ... schreef Dale Brook:"
    Article,       // the news readers' "In article <msgid>, Dale Brook wrote:", "In <msgid>, ...",
                   // "In comp.misc Dale Brook <dale@...> wrote:" (slrn, tin); no date
    Wrote,         // any other line ending in "wrote:" (or "schrieb:", "a écrit :", "escribió:",
                   // "ha scritto:", "schreef:"); no date, the sender is all before the verb
    Unrecognised,  // a line that is none of these; kept word for word
};

// "MM-DD-YY", as the other readers write a date, and the terminator.
constexpr size_t kAttributionDateCap = 9;
// Bytes of a name in UTF-8, and the terminator.
constexpr size_t kAttributionNameCap = 160;

// What an attribution line says.
struct Attribution {
    AttributionForm form = AttributionForm::None;
    char date[kAttributionDateCap] = {};      // "01-03-24"; empty unless the date was read
    char sender[kAttributionNameCap] = {};    // as written ("Dale Brook <dale@...>" too); empty for
                                              // Unrecognised and None, and for a dated form that
                                              // names nobody (aerc's "UTC, wrote:")
};

// Reads one line (no line end; a trailing CR and trailing blanks are ignored). The date is
// read first, from the front, after the language's lead word (On, Am, Le, El, Il, Op): an
// optional weekday, then the month and the day in either order and the year ("Jan 03, 2024",
// "1 Jan 2024", "3. Januar 2024"), or an ISO date (2024-01-03), or digits with '.', '-' or '/'
// (day first; month first with '/' in English unless the first number is above 12); an optional
// time ("at 09:05:00AM -0500", "10:00 AM UTC", "um 09:05", "à 09:05"); then the sender up to the
// verb (before it in German and Dutch). So a sender holding a comma is read whole. Month and
// weekday names of the six languages, full or abbreviated, in any ASCII case, accents in UTF-8
// or Latin-1; a four-digit year keeps its last two digits. A sender longer than the name buffer
// is cut before the UTF-8 character that does not fit. "writes" is read as "wrote" is. A line
// starting "In " and a message ID or a newsgroup's name, then the sender and the verb, is
// Article. An empty line is None.
Attribution read_attribution(std::string_view line);
