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

void finish_message(Message& message, const char* body, StripRule rule) {
    str_cat(message.sender_initials, message.quote_string);
    str_copy(message.text, body);
    if (rule == StripRule::Onward) strip_onward(message.text, message.sender_initials);
    else strip_restart(message.text, message.sender_initials);
    message.lines = count_lines(message.text);
}
