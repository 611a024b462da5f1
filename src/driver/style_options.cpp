// SPDX-License-Identifier: MIT
// --frame and --shadow on the command line: numbers or names of the style records, read
// through core's words; --help and the reports list the records' numbers and names.
#include "driver/style_options.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/options.h"
#include "platform/run_end.h"

namespace {

// A style as the command line names it: its number and its name, from its record.
struct StyleWord {
    int number;
    const char* name;
};

// The styles of the records, lowest number first, as --help and the reports list them.
template <typename Record, size_t N>
std::vector<StyleWord> by_number(const Record (&records)[N]) {
    std::vector<StyleWord> words;
    for (const Record& r : records) words.push_back({r.number, r.name});
    std::sort(words.begin(), words.end(), [](const StyleWord& a, const StyleWord& b) { return a.number < b.number; });
    return words;
}

// "ktamro: --frame 9: no such frame style; give 1 to 6 or a name: double-vertical ...".
void report_style(const char* option, const char* value, const char* what, const std::vector<StyleWord>& styles) {
    if (value[0] == '\0') std::fprintf(stderr, "ktamro: %s needs a %s style", option, what);
    else print_escaped(stderr, "ktamro: %s %s: no such %s style", option, value, what);
    std::fprintf(stderr, "; give %d to %d or a name:", styles.front().number, styles.back().number);
    for (const StyleWord& s : styles) std::fprintf(stderr, " %s", s.name);
    std::fputc('\n', stderr);
}

// Prints "<title> 1 name, 2 name, ...", wrapped at 80 columns.
void print_names(const char* title, const std::vector<StyleWord>& styles) {
    std::vector<std::string> items;
    for (size_t i = 0; i < styles.size(); ++i)
        items.push_back(std::to_string(styles[i].number) + " " + styles[i].name + (i + 1 < styles.size() ? "," : ""));
    print_wrapped(title, items, 2);
}

}  // namespace

bool take_frame_option(const char* name, const char* value, StyleOptions& options) {
    options.given = true;
    if (frame_style_from_word(value, options.styles.frame)) return true;
    report_style(name, value, "frame", by_number(kFrameRecords));
    return false;
}

bool take_shadow_option(const char* name, const char* value, StyleOptions& options) {
    options.given = true;
    if (shadow_style_from_word(value, options.styles.shadow)) return true;
    report_style(name, value, "shadow", by_number(kShadowRecords));
    return false;
}

bool read_style_options(int argc, char** argv, StyleOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (const Option* setting = setting_at(argc, argv, i, value)) {
            if (!setting->take(setting->name, value, options)) return false;
        } else {
            ++options.others;
        }
    }
    return true;
}

bool is_style_option(const char* arg) { return is_own_option(arg) && !command_named(arg); }

void print_style_names() {
    print_names("Frame styles (--frame):", by_number(kFrameRecords));
    print_names("Shadow styles (--shadow):", by_number(kShadowRecords));
}
