// SPDX-License-Identifier: MIT
// Reading the attribution line of mutt, neomutt, alpine and aerc: the date first, from the
// front, so that whatever follows it up to " wrote:" is the sender, commas and all.
#include "readers/attribution.h"

#include <cstdio>
#include <cstring>

#include "core/utf8.h"

namespace {

constexpr const char* kMonths[] = {
    "january",
    "february",
    "march",
    "april",
    "may",
    "june",
    "july",
    "august",
    "september",
    "october",
    "november",
    "december",
};

constexpr const char* kWeekdays[] = {
    "monday",
    "tuesday",
    "wednesday",
    "thursday",
    "friday",
    "saturday",
    "sunday",
};

constexpr std::string_view kWrote = "wrote:";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A word that is one of names, whole or by its first three letters; its index, or -1.
template <size_t N>
int name_index(std::string_view word, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        if (word.size() != 3 && word.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < word.size() && same; ++k) same = lower(word[k]) == name[k];
        if (same) return static_cast<int>(i);
    }
    return -1;
}

// A read position in the line; every take_ moves it only when it succeeds.
struct Cursor {
    std::string_view s;
    size_t at = 0;
    bool at_end() const { return at >= s.size(); }
    char peek() const { return at_end() ? '\0' : s[at]; }
};

bool take(Cursor& c, std::string_view lit) {
    if (c.s.substr(c.at, lit.size()) != lit) return false;
    c.at += lit.size();
    return true;
}

void skip_blanks(Cursor& c) {
    while (c.peek() == ' ') ++c.at;
}

std::string_view take_letters(Cursor& c) {
    const size_t from = c.at;
    while (is_letter(c.peek())) ++c.at;
    return c.s.substr(from, c.at - from);
}

// A number of 1 to most digits; -1 (nothing taken) when there is none or it is longer.
int take_number(Cursor& c, size_t most, size_t& digits) {
    size_t at = c.at;
    int n = 0;
    while (at < c.s.size() && is_digit(c.s[at]) && at - c.at < most) n = n * 10 + (c.s[at++] - '0');
    digits = at - c.at;
    if (digits == 0 || (at < c.s.size() && is_digit(c.s[at]))) return -1;
    c.at = at;
    return n;
}

// An English month name; its number 1 to 12, or 0 (nothing taken).
int take_month(Cursor& c) {
    Cursor try_c = c;
    const int m = name_index(take_letters(try_c), kMonths);
    if (m < 0) return 0;
    take(try_c, ".");
    c = try_c;
    return m + 1;
}

// What stood before the date.
enum class Weekday { None, Plain, WithComma };

// An optional weekday, with its comma and the blanks after it.
Weekday skip_weekday(Cursor& c) {
    Cursor try_c = c;
    if (name_index(take_letters(try_c), kWeekdays) < 0) return Weekday::None;
    const bool comma = take(try_c, ",");
    skip_blanks(try_c);
    c = try_c;
    return comma ? Weekday::WithComma : Weekday::Plain;
}

struct Date {
    int day = 0, month = 0, year = 0;
    bool day_first = false;
};

// "Jan 03, 2024" or "1 Jan 2024"; false (nothing taken) for anything else.
bool take_day_month_year(Cursor& c, Date& d) {
    Cursor try_c = c;
    size_t digits = 0;
    if ((d.month = take_month(try_c)) != 0) {
        skip_blanks(try_c);
        d.day = take_number(try_c, 2, digits);
        if (!take(try_c, ",")) return false;
    } else {
        d.day = take_number(try_c, 2, digits);
        skip_blanks(try_c);
        d.month = take_month(try_c);
        d.day_first = true;
    }
    skip_blanks(try_c);
    d.year = take_number(try_c, 4, digits);
    if (d.month == 0 || d.day < 1 || d.day > 31 || (digits != 2 && digits != 4)) return false;
    c = try_c;
    return true;
}

// The time after the year: " at 09:05:00AM -0500", " 10:00 AM UTC", " 09:05:00 +0100". A
// line without one is fine; false only when something else stands there.
bool skip_time(Cursor& c) {
    if (c.peek() == ',') return true;
    if (!take(c, " at ") && !take(c, " ")) return false;
    size_t digits = 0;
    if (take_number(c, 2, digits) < 0 || !take(c, ":") || take_number(c, 2, digits) < 0) return false;
    if (take(c, ":") && take_number(c, 2, digits) < 0) return false;
    skip_blanks(c);
    const std::string_view ampm = take_letters(c);
    if (!ampm.empty() && ampm != "AM" && ampm != "PM" && ampm != "am" && ampm != "pm") c.at -= ampm.size();
    skip_blanks(c);
    if (c.peek() == '+' || c.peek() == '-') {
        ++c.at;
        if (take_number(c, 4, digits) < 0 || digits != 4) return false;
    } else {
        take_letters(c);  // a zone name: UTC, EST, CEST
    }
    return c.peek() == ',';
}

// Copies text into dst, cut before the UTF-8 character that does not fit.
template <size_t N>
void copy_cut(char (&dst)[N], std::string_view text) {
    const size_t n = utf8_cut(text, N - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

bool ends_in_wrote(std::string_view line) {
    return line.size() >= kWrote.size() && line.substr(line.size() - kWrote.size()) == kWrote;
}

// One of the three forms, date first; false when the line is none of them.
bool read_dated(std::string_view line, Attribution& a) {
    Cursor c{line};
    if (!take(c, "On ")) return false;
    skip_blanks(c);
    const Weekday weekday = skip_weekday(c);
    Date d;
    if (!take_day_month_year(c, d) || !skip_time(c) || !take(c, ",")) return false;
    const std::string_view before_wrote = line.substr(0, line.size() - kWrote.size());
    if (c.at > before_wrote.size()) return false;
    const std::string_view sender = trim(before_wrote.substr(c.at));
    if (sender.empty()) return false;
    copy_cut(a.sender, sender);
    std::snprintf(a.date, sizeof a.date, "%02d-%02d-%02d", d.month, d.day, d.year % 100);
    if (d.day_first) a.form = AttributionForm::Alpine;
    else if (weekday == Weekday::Plain) a.form = AttributionForm::Aerc;
    else a.form = AttributionForm::Mutt;
    return true;
}

}  // namespace

Attribution read_attribution(std::string_view line) {
    Attribution a;
    line = trim(line);
    if (line.empty()) return a;
    if (ends_in_wrote(line)) {
        if (read_dated(line, a)) return a;
        const std::string_view sender = trim(line.substr(0, line.size() - kWrote.size()));
        if (!sender.empty()) {
            copy_cut(a.sender, sender);
            a.form = AttributionForm::Wrote;
            return a;
        }
    }
    a.form = AttributionForm::Unrecognised;
    return a;
}
