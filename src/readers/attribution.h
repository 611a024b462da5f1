// SPDX-License-Identifier: MIT
// The attribution line an e-mail program puts above a quote: its date and its sender.
#pragma once
#include <cstddef>
#include <string_view>

// How an attribution line was read.
enum class AttributionForm {
    None,          // there is no attribution line
    Mutt,          // "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:" (mutt, neomutt)
    Alpine,        // "On Mon, 1 Jan 2024, Dale Brook wrote:"
    Aerc,          // "On Mon Jan 1, 2024 at 10:00 AM UTC, Dale Brook wrote:"
    Wrote,         // any other line ending in "wrote:"; no date, the sender is all before "wrote:"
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
    char sender[kAttributionNameCap] = {};    // empty for Unrecognised and None
};

// Reads one line (no line end; a trailing CR and trailing blanks are ignored). The date is
// read first, from the front: an optional weekday, the month and the day in either order, the
// year, an optional time (after " at " or a blank: "09:05:00AM -0500", "10:00 AM UTC"); then
// ", ", the sender, " wrote:". So a sender holding a comma is read whole. English month and
// weekday names, full or of three letters, in any case; a four-digit year keeps its last two
// digits. A sender longer than the name buffer is cut before the UTF-8 character that does not
// fit. An empty line is None.
Attribution read_attribution(std::string_view line);
