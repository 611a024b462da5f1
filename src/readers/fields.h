// SPDX-License-Identifier: MIT
// Helpers the readers share for their message files: the text after a marker, fixed-width
// fields and names, leading numbers, cuts at the last line feed, and the last steps that
// leave a message ready for the writer.
#pragma once
#include <cstddef>

#include "core/message.h"
#include "core/strbuf.h"
#include "platform/dosfile.h"
#include "core/strings.h"
#include "readers/strip.h"

// p moved on by n characters, but never past the end of its string.
const char* advance(const char* p, std::size_t n);

// For leading_number: no limit on the digits read.
constexpr std::size_t kAllDigits = static_cast<std::size_t>(-1);

// The value of the decimal digits s begins with, at most max_digits of them; 0 when it begins
// with none. As soon as the value passes cap, cap + 1 is returned (so it never overflows).
int leading_number(const char* s, std::size_t max_digits, int cap);

// The text just behind the first occurrence of marker in text (the marker's whole length
// skipped), or nullptr when marker does not occur.
const char* after_marker(const char* text, const char* marker);

// The length of the field of at most width characters at start: a field ends at the end of
// its line, so a short one never takes in the lines after it.
std::size_t field_length(const char* start, std::size_t width);

// dst takes the field of at most width characters at start (see field_length), cut to its
// capacity.
template <std::size_t N>
void take_line_field(char (&dst)[N], const char* start, std::size_t width) {
    str_copy_n(dst, start, field_length(start, width));
}

// dst takes the field of at most width characters from just behind the first marker in text.
// Returns where those characters begin; a missing marker leaves dst as it was and returns
// nullptr.
template <std::size_t N>
const char* take_field(char (&dst)[N], const char* text, const char* marker, std::size_t width) {
    const char* start = after_marker(text, marker);
    if (start) take_line_field(dst, start, width);
    return start;
}

// name takes the field of width characters behind the first marker in text, trailing blanks
// removed, and initials are taken from it (trailing blanks removed too); a missing marker
// leaves both empty. Returns where the field begins, or nullptr when the marker is missing.
template <std::size_t N, std::size_t M>
const char* take_name(char (&name)[N], char (&initials)[M], const char* text, const char* marker,
                      std::size_t width) {
    name[0] = '\0';
    const char* start = take_field(name, text, marker, width);
    str_trim(name);
    take_initials(initials, name);
    str_trim(initials);
    return start;
}

// What cut_at_last_feed does with the last line feed itself.
enum class LastFeed {
    Drop,  // the feed goes with what follows it
    Keep,  // the feed stays and ends the text
};

// Removes what follows the last line feed of text (a partial last line), and the feed itself
// as `feed` says. A text without a line feed stays as it is.
void cut_at_last_feed(char* text, LastFeed feed);
// cut_at_last_feed for a text whose length len is known (text[len] ends it); returns the
// length left.
std::size_t cut_at_last_feed(char* text, std::size_t len, LastFeed feed);

// What a reader read of a text file.
struct TextRead {
    std::size_t len = 0;  // characters in the buffer
    bool cut = false;     // the file holds more text than the buffer took
    char next = '\0';     // for a cut text: the file's character after the buffer's
};

// Reads the text of f into buf (at most N - 1 characters, terminated); cut tells that the
// file goes on past them (one more character is read to know it).
template <std::size_t N>
TextRead read_text_file(char (&buf)[N], DosFile& f) {
    TextRead r;
    r.len = dos_fread_text(buf, f);
    r.cut = r.len == N - 1 && dos_fread(&r.next, 1, f) == 1;
    return r;
}

// The end of a text as a reader takes it, text[len] ending it in a buffer of cap characters
// (its terminator aside). A text read whole keeps a last line without a line feed as if a line
// feed ended it: with LastFeed::Drop nothing goes, with LastFeed::Keep a line feed is added
// (when the buffer has no room for it, the line goes as below). A text cut at the buffer loses
// its incomplete last line, as cut_at_last_feed does, and so does a text that a zero byte
// ends before len. Returns the length left.
std::size_t end_of_text(char* text, std::size_t len, std::size_t cap, bool cut, LastFeed feed);

// For a text cut at the buffer, before end_of_text: the lines of the file a reader leaves out,
// from the one after the last line feed in text to the file's end (the rest of f, which
// read_text_file left just behind read.next, is read to count them).
int lines_left_out(const char* text, const TextRead& read, DosFile& f);

// How finish_message removes the strip prefix from the message text.
enum class StripRule {
    Onward,   // strip_onward: a prefix that a removal brings together stays
    Restart,  // strip_restart: a prefix that a removal brings together goes too
};

// The last steps of every reader: the sender's initials become the strip prefix (the quote
// string appended), the message's text takes body (which may lie inside that text), the
// prefix is removed from it by `rule`, and its lines are counted.
void finish_message(Message& message, const char* body, StripRule rule);
