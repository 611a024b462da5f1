// SPDX-License-Identifier: MIT
// --frame and --shadow on the command line: numbers or names of the style tables, read only
// through core's words, so the numbers and names shown are the ones taken.
#include "driver/style_options.h"

#include <cstdio>
#include <string>
#include <vector>

#include "driver/options.h"
#include "platform/run_end.h"

namespace {

// A style as the command line names it: the number core takes for it, and its name.
template <typename Style>
struct StyleWord {
    int number;
    Style style;
};

// The styles that the numbers 0 to 9 name, lowest number first, as from_word reads them.
template <typename Style>
std::vector<StyleWord<Style>> numbered_styles(bool (*from_word)(const char*, Style&)) {
    std::vector<StyleWord<Style>> styles;
    for (int n = 0; n <= 9; ++n) {
        const char word[] = {static_cast<char>('0' + n), '\0'};
        Style style{};
        if (from_word(word, style)) styles.push_back({n, style});
    }
    return styles;
}

// "ktamro: --frame 9: no such frame style; give 0 to 5 or a name: double-vertical ...".
template <typename Style>
void report_style(const char* option, const char* value, const char* what,
                  const std::vector<StyleWord<Style>>& styles, const char* (*name)(Style)) {
    if (value[0] == '\0') std::fprintf(stderr, "ktamro: %s needs a %s style", option, what);
    else print_escaped(stderr, "ktamro: %s %s: no such %s style", option, value, what);
    std::fprintf(stderr, "; give %d to %d or a name:", styles.front().number, styles.back().number);
    for (const StyleWord<Style>& s : styles) std::fprintf(stderr, " %s", name(s.style));
    std::fputc('\n', stderr);
}

// Prints "<title> 0 name, 1 name, ...", wrapped at 80 columns.
template <typename Style>
void print_names(const char* title, const std::vector<StyleWord<Style>>& styles, const char* (*name)(Style)) {
    std::vector<std::string> items;
    for (size_t i = 0; i < styles.size(); ++i)
        items.push_back(std::to_string(styles[i].number) + " " + name(styles[i].style) + (i + 1 < styles.size() ? "," : ""));
    print_wrapped(title, items, 2);
}

}  // namespace

bool take_frame_option(const char* name, const char* value, StyleOptions& options) {
    options.given = true;
    if (frame_style_from_word(value, options.styles.frame)) return true;
    report_style(name, value, "frame", numbered_styles(frame_style_from_word), frame_style_name);
    return false;
}

bool take_shadow_option(const char* name, const char* value, StyleOptions& options) {
    options.given = true;
    if (shadow_style_from_word(value, options.styles.shadow)) return true;
    report_style(name, value, "shadow", numbered_styles(shadow_style_from_word), shadow_style_name);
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
    print_names("Frame styles (--frame):", numbered_styles(frame_style_from_word), frame_style_name);
    print_names("Shadow styles (--shadow):", numbered_styles(shadow_style_from_word), shadow_style_name);
}
