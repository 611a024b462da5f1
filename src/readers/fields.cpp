// SPDX-License-Identifier: MIT
// The text after markers, leading numbers, line-feed cuts and the message's last steps.
#include "readers/fields.h"

#include <cstring>


const char* advance(const char* p, std::size_t n) {
    while (n-- > 0 && *p) ++p;
    return p;
}

int leading_number(const char* s, std::size_t max_digits, int cap) {
    int n = 0;
    for (std::size_t i = 0; i < max_digits && s[i] >= '0' && s[i] <= '9'; ++i) {
        n = n * 10 + (s[i] - '0');
        if (n > cap) return cap + 1;  // enough to know the number is too large
    }
    return n;
}

const char* after_marker(const char* text, const char* marker) {
    const char* hit = std::strstr(text, marker);
    return hit ? hit + std::strlen(marker) : nullptr;
}

std::size_t field_length(const char* start, std::size_t width) {
    std::size_t n = 0;
    while (n < width && start[n] != '\0' && start[n] != '\n') ++n;
    return n;
}

size_t cut_at_last_feed(char* text, size_t len, LastFeed feed) {
    // From the end: the last line feed is near it, the first one far from it.
    auto* last = static_cast<char*>(::memrchr(text, '\n', len));
    if (!last) return len;
    if (feed == LastFeed::Keep) ++last;
    *last = '\0';
    return static_cast<size_t>(last - text);
}

void cut_at_last_feed(char* text, LastFeed feed) { cut_at_last_feed(text, std::strlen(text), feed); }

std::size_t end_of_text(char* text, std::size_t len, std::size_t cap, bool cut, LastFeed feed) {
    // A zero byte ends the text there, as for any C string; the line it cuts short goes.
    const std::size_t upto = strnlen(text, len);
    const bool open_line = upto > 0 && text[upto - 1] != '\n';
    if (cut || upto < len || !open_line) return cut_at_last_feed(text, upto, feed);
    if (feed == LastFeed::Drop) return len;
    if (len >= cap) return cut_at_last_feed(text, len, feed);
    text[len++] = '\n';
    text[len] = '\0';
    return len;
}

int lines_left_out(const char* text, const TextRead& read, DosFile& f) {
    // The buffer's incomplete last line starts the lines left out; a text with no line feed
    // at all is kept whole, so only the rest of the file is left out.
    const auto* last = static_cast<const char*>(::memrchr(text, '\n', read.len));
    int feeds = 0;
    char end = '\n';
    for (const char* p = last ? last + 1 : text + read.len; p < text + read.len; ++p) end = *p;
    if (read.cut) {
        feeds += read.next == '\n';
        end = read.next;
    }
    char chunk[512];
    for (std::size_t n; (n = dos_fread(chunk, sizeof chunk, f)) > 0;) {
        for (std::size_t i = 0; i < n; ++i) feeds += chunk[i] == '\n';
        end = chunk[n - 1];
    }
    return feeds + (end != '\n');
}

void finish_message(Message& message, const char* body, StripRule rule) {
    str_cat(message.sender_initials, message.quote_string);
    str_copy(message.text, body);
    if (rule == StripRule::Onward) strip_onward(message.text, message.sender_initials);
    else strip_restart(message.text, message.sender_initials);
    message.lines = count_lines(message.text);
}
