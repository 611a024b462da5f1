// SPDX-License-Identifier: MIT
// Reading the attribution line of mutt, neomutt, alpine, aerc, Thunderbird, slrn and tin, in English,
// German, French, Spanish, Italian and Dutch: the date first, from the front, so that whatever
// follows it up to the verb is the sender, commas and all.
#include "readers/attribution.h"

#include <cstdio>
#include <cstring>

#include "core/utf8.h"

namespace {

// One language's attribution: "<lead><date>, <sender> <verb>:" (verb_first false) or
// "<lead><date> <verb> <sender>:" (verb_first true), and "<sender> <verb>:" without a date.
// The tables below hold characters, not pointers: each pointer is a relocation that every run
// applies at its start.
struct Language {
    char lead[4];
    char verb[11];
    bool verb_first;
    bool month_first;  // a numeric date with slashes is month/day/year
};

// Each spelling a line; the accented ones in UTF-8 and in Latin-1.
constexpr Language kLanguages[] = {
    {"On ", "wrote", false, true},
    {"On ", "writes", false, true},  // the Usenet readers' old form: "Dale Brook writes:"
    {"Am ", "schrieb", true, false},
    {"Le ", "a \xC3\xA9" "crit", false, false},
    {"Le ", "a \xE9" "crit", false, false},
    {"Le ", "a ecrit", false, false},
    {"El ", "escribi\xC3\xB3", false, false},
    {"El ", "escribi\xF3", false, false},
    {"El ", "escribio", false, false},
    {"Il ", "ha scritto", false, false},
    {"Op ", "schreef", true, false},
};

// Month names and their usual abbreviations, by number; a word names a month when it is a
// name or a prefix of three or more letters of names of that one month.
struct MonthName {
    int month;
    char name[11];
};

constexpr MonthName kMonths[] = {
    {1, "january"}, {1, "janvier"}, {1, "januar"}, {1, "enero"}, {1, "gennaio"}, {1, "januari"},
    {1, "j\xC3\xA4nner"}, {1, "j\xE4nner"},
    {2, "february"}, {2, "f\xC3\xA9vrier"}, {2, "f\xE9vrier"}, {2, "fevrier"}, {2, "februar"}, {2, "febrero"},
    {2, "febbraio"}, {2, "februari"},
    {3, "march"}, {3, "mars"}, {3, "m\xC3\xA4rz"}, {3, "m\xE4rz"}, {3, "maerz"}, {3, "marzo"}, {3, "maart"},
    {3, "mrt"},
    {4, "april"}, {4, "avril"}, {4, "abril"}, {4, "aprile"},
    {5, "may"}, {5, "mai"}, {5, "mayo"}, {5, "maggio"}, {5, "mei"},
    {6, "june"}, {6, "juin"}, {6, "juni"}, {6, "junio"}, {6, "giugno"},
    {7, "july"}, {7, "juillet"}, {7, "juli"}, {7, "julio"}, {7, "luglio"},
    {8, "august"}, {8, "ao\xC3\xBBt"}, {8, "ao\xFBt"}, {8, "aout"}, {8, "agosto"}, {8, "augustus"},
    {9, "september"}, {9, "septembre"}, {9, "septiembre"}, {9, "setiembre"}, {9, "settembre"},
    {10, "october"}, {10, "octobre"}, {10, "oktober"}, {10, "octubre"}, {10, "ottobre"},
    {11, "november"}, {11, "novembre"}, {11, "noviembre"},
    {12, "december"}, {12, "d\xC3\xA9" "cembre"}, {12, "d\xE9" "cembre"}, {12, "decembre"}, {12, "dezember"},
    {12, "diciembre"}, {12, "dicembre"},
};

// Weekday names; a word of two or more letters that begins one is a weekday ("Mi", "mer.").
constexpr char kWeekdays[][11] = {
    "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
    "montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag", "sonnabend", "sonntag",
    "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche",
    "lunes", "martes", "mi\xC3\xA9rcoles", "mi\xE9rcoles", "miercoles", "jueves", "viernes", "s\xC3\xA1" "bado",
    "s\xE1" "bado", "sabado", "domingo",
    "luned\xC3\xAC", "luned\xEC", "marted\xC3\xAC", "marted\xEC", "mercoled\xC3\xAC", "mercoled\xEC",
    "gioved\xC3\xAC", "gioved\xEC", "venerd\xC3\xAC", "venerd\xEC", "sabato", "domenica",
    "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag", "zondag",
};

// Words between the date and the time: "at", "um", "à", "a las", "alle", "om".
constexpr char kTimeWords[][10] = {"at ", "alle ore ", "um ", "\xC3\xA0 ", "\xE0 ", "a las ", "a la ", "alle ", "om ", "kl. "};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// word begins name (ASCII letters in any case), and is at least least bytes long.
bool begins(std::string_view name, std::string_view word, size_t least) {
    if (word.size() < least || word.size() > name.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (lower(word[k]) != name[k]) return false;
    return true;
}

// The month a word names, 1 to 12, or 0 for none or for a prefix of two months ("jui").
int month_of(std::string_view word) {
    int month = 0;
    for (const MonthName& m : kMonths) {
        const std::string_view name = m.name;
        const bool whole = begins(name, word, name.size());
        if (!whole && !begins(name, word, 3)) continue;
        if (whole) return m.month;
        if (month != 0 && month != m.month) return 0;
        month = m.month;
    }
    return month;
}

bool is_weekday(std::string_view word) {
    for (const char* name : kWeekdays)
        if (begins(name, word, 2)) return true;
    return false;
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

// Blanks, and the no-break spaces of UTF-8 that mail programs put before "AM" (U+202F, U+00A0).
void skip_blanks(Cursor& c) {
    for (;;) {
        if (c.peek() == ' ') ++c.at;
        else if (!take(c, "\u202F") && !take(c, "\u00A0")) return;
    }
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

// A month name with an optional '.'; its number, or 0 (nothing taken).
int take_month(Cursor& c) {
    Cursor try_c = c;
    const int m = month_of(take_letters(try_c));
    if (m == 0) return 0;
    take(try_c, ".");
    c = try_c;
    return m;
}

struct Date {
    int day = 0, month = 0, year = 0;
    bool day_first = false;  // "1 Jan 2024"
    bool numeric = false;    // ISO or digits only
};

bool valid(const Date& d, size_t year_digits) {
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && (year_digits == 2 || year_digits == 4);
}

// "Jan 03, 2024", "1 Jan 2024", "3. Januar 2024", "3 de enero de 2024".
bool take_named_date(Cursor& c, Date& d) {
    Cursor t = c;
    size_t digits = 0;
    if ((d.month = take_month(t)) != 0) {
        skip_blanks(t);
        d.day = take_number(t, 2, digits);
        take(t, ",");
    } else {
        d.day = take_number(t, 2, digits);
        take(t, ".");
        skip_blanks(t);
        take(t, "de ");
        d.month = take_month(t);
        d.day_first = true;
    }
    skip_blanks(t);
    take(t, "de ");
    d.year = take_number(t, 4, digits);
    if (!valid(d, digits)) return false;
    c = t;
    return true;
}

// "2024-01-03", "03.01.24", "03-01-2024", "1/3/24" (month first when month_first, unless that
// cannot be a date).
bool take_numeric_date(Cursor& c, Date& d, bool month_first) {
    Cursor t = c;
    size_t d1 = 0, d2 = 0, d3 = 0;
    const int a = take_number(t, 4, d1);
    const char sep = t.peek();
    if (a < 0 || (sep != '-' && sep != '.' && sep != '/')) return false;
    ++t.at;
    const int b = take_number(t, 2, d2);
    if (b < 0 || !take(t, std::string_view(&sep, 1))) return false;
    const int e = take_number(t, 4, d3);
    if (e < 0) return false;
    d.numeric = true;
    if (d1 == 4) {
        d = Date{e, b, a, false, true};
        if (!valid(d, 4)) return false;
    } else {
        const bool mdy = sep == '/' && ((month_first && a <= 12) || b > 12);
        d = mdy ? Date{b, a, e, false, true} : Date{a, b, e, true, true};
        if (!valid(d, d3)) return false;
    }
    c = t;
    return true;
}

// The time after a date: " at 09:05:00AM -0500", " 10:00 AM UTC", ", 9:05 a. m.", " um 09:05
// Uhr", "T09:05:00Z". Nothing is taken when there is none.
void skip_time(Cursor& c) {
    Cursor t = c;
    if (!take(t, "T")) {
        take(t, ",");
        skip_blanks(t);
        for (const char* word : kTimeWords)
            if (take(t, word)) break;
        skip_blanks(t);
    }
    size_t digits = 0;
    if (take_number(t, 2, digits) < 0 || !take(t, ":") || take_number(t, 2, digits) < 0) return;
    if (take(t, ":")) take_number(t, 2, digits);
    c = t;
    for (const char* tail : {"AM", "PM", "am", "pm", "a.m.", "p.m.", "a. m.", "p. m.", "Uhr", "Z"}) {
        Cursor u = c;
        skip_blanks(u);
        if (take(u, tail)) c = u;
    }
    Cursor u = c;
    skip_blanks(u);
    if (u.peek() == '+' || u.peek() == '-') {
        ++u.at;
        if (take_number(u, 4, digits) >= 0 && digits == 4) c = u;
    } else if (take(u, "(")) {
        take_letters(u);
        if (take(u, ")")) c = u;
    } else {
        const std::string_view zone = take_letters(u);  // UTC, EST, CEST; the sender's own names are no zone
        if (zone.size() >= 2 && zone.size() <= 5 && zone.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == zone.npos)
            c = u;
    }
}

// The date and time at the cursor, an optional weekday before them; false (nothing taken)
// when none is there.
bool take_date(Cursor& c, Date& d, bool month_first, bool& weekday_plain) {
    for (const bool with_weekday : {true, false}) {
        Cursor t = c;
        weekday_plain = false;
        if (with_weekday) {
            if (!is_weekday(take_letters(t))) continue;
            take(t, ".");
            weekday_plain = !take(t, ",");
            skip_blanks(t);
        }
        if (take_numeric_date(t, d, month_first) || take_named_date(t, d)) {
            skip_time(t);
            c = t;
            return true;
        }
    }
    return false;
}

// Copies text into dst, cut before the UTF-8 character that does not fit.
template <size_t N>
void copy_cut(char (&dst)[N], std::string_view text) {
    const size_t n = utf8_cut(text, N - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The line without its closing ':' (and the blank French puts before it); empty when it has none.
std::string_view without_colon(std::string_view line) {
    if (line.empty() || line.back() != ':') return {};
    line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\xC2\xA0") line.remove_suffix(2);  // a no-break space
    return line;
}

// Whether s ends in " <verb>" (or is the verb); the part before it in before.
bool ends_in_verb(std::string_view s, std::string_view verb, std::string_view& before) {
    if (s.size() < verb.size() || s.substr(s.size() - verb.size()) != verb) return false;
    before = s.substr(0, s.size() - verb.size());
    if (!before.empty() && before.back() != ' ') return false;
    before = trim(before);
    return true;
}

void set_date(Attribution& a, const Date& d) {
    std::snprintf(a.date, sizeof a.date, "%02d-%02d-%02d", d.month, d.day, d.year % 100);
}

// The dated form of a language; false when the line is not one.
bool read_dated(std::string_view body, const Language& lang, Attribution& a) {
    Cursor c{body};
    if (!take(c, lang.lead)) return false;
    skip_blanks(c);
    take(c, "giorno ");  // Italian: "Il giorno mer 3 gen 2024 alle ore 09:05"
    Date d;
    bool weekday_plain = false;
    if (!take_date(c, d, lang.month_first, weekday_plain)) return false;
    take(c, ",");
    std::string_view sender = body.substr(c.at);
    if (lang.verb_first) {
        sender = trim(sender);
        const std::string_view verb = lang.verb;
        if (sender.substr(0, verb.size()) != verb || (sender.size() > verb.size() && sender[verb.size()] != ' ')) return false;
        sender = trim(sender.substr(verb.size()));
    } else if (!ends_in_verb(sender, lang.verb, sender)) {
        return false;
    }
    if (c.at < body.size() && body[c.at] != ' ' && !lang.verb_first) return false;  // "On 1/3/24x ..." is no date
    copy_cut(a.sender, sender);
    set_date(a, d);
    const bool english = lang.month_first;
    if (!english || d.numeric) a.form = AttributionForm::Dated;
    else if (d.day_first) a.form = AttributionForm::Alpine;
    else if (weekday_plain) a.form = AttributionForm::Aerc;
    else a.form = AttributionForm::Mutt;
    return true;
}

// "<1@example.org>": a message ID, its angle brackets and all.
bool is_message_id(std::string_view s) {
    return s.size() >= 5 && s.front() == '<' && s.back() == '>' && s.find('@') != std::string_view::npos &&
           s.find(' ') == std::string_view::npos;
}

// "comp.misc": a newsgroup's name, lower-case words joined by dots.
bool is_group_name(std::string_view s) {
    if (s.size() < 3 || s.front() == '.' || s.back() == '.' || s.find('.') == std::string_view::npos) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || is_digit(c) || c == '.' || c == '+' || c == '-' || c == '_')) return false;
    return true;
}

// The news readers' form, no date: "In article <msgid>, Dale Brook wrote", "In <msgid>, ...",
// "In comp.misc Dale Brook <dale@...> wrote" (body: the line without its colon); false when
// the line is not one.
bool read_article(std::string_view body, Attribution& a) {
    Cursor c{body};
    if (!take(c, "In ")) return false;
    take(c, "article ");
    skip_blanks(c);
    const size_t from = c.at;
    while (!c.at_end() && c.peek() != ' ') ++c.at;
    std::string_view where = body.substr(from, c.at - from);
    if (!where.empty() && where.back() == ',') where.remove_suffix(1);
    if (!is_message_id(where) && !is_group_name(where)) return false;
    const std::string_view rest = trim(body.substr(c.at));
    for (const char* verb : {"wrote", "writes"}) {
        std::string_view sender;
        if (!ends_in_verb(rest, verb, sender) || sender.empty()) continue;
        copy_cut(a.sender, sender);
        a.form = AttributionForm::Article;
        return true;
    }
    return false;
}

}  // namespace

Attribution read_attribution(std::string_view line) {
    Attribution a;
    line = trim(line);
    if (line.empty()) return a;
    const std::string_view body = without_colon(line);
    if (!body.empty()) {
        for (const Language& lang : kLanguages)
            if (read_dated(body, lang, a)) return a;
        if (read_article(body, a)) return a;
        for (const Language& lang : kLanguages) {
            std::string_view sender;
            if (ends_in_verb(body, lang.verb, sender) && !sender.empty()) {
                copy_cut(a.sender, sender);
                a.form = AttributionForm::Wrote;
                return a;
            }
        }
    }
    a.form = AttributionForm::Unrecognised;
    return a;
}
