// SPDX-License-Identifier: MIT
// --frame and --shadow on the command line: numbers or names of the style tables.
#include "driver/style_options.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The value of option `name` at argv[i]: after '=' in the same word, or the next word (i is
// moved past it). nullptr when argv[i] is not the option; "" when its value is missing.
const char* option_value(int argc, char** argv, int& i, const char* name) {
    const size_t len = std::strlen(name);
    if (std::strncmp(argv[i], name, len) != 0) return nullptr;
    if (argv[i][len] == '=') return argv[i] + len + 1;
    if (argv[i][len] != '\0') return nullptr;
    return i + 1 < argc ? argv[++i] : "";
}

// "ktamro: --frame 9: no such frame style; give 0 to 5 or a name: double-vertical ...".
template <typename Style>
void report_style(const char* option, const char* value, const char* what, int count, const char* (*name)(Style)) {
    if (value[0] == '\0') std::fprintf(stderr, "ktamro: %s needs a %s style", option, what);
    else std::fprintf(stderr, "ktamro: %s %s: no such %s style", option, value, what);
    std::fprintf(stderr, "; give 0 to %d or a name:", count - 1);
    for (int n = 0; n < count; ++n) std::fprintf(stderr, " %s", name(static_cast<Style>(n)));
    std::fputc('\n', stderr);
}

}  // namespace

bool read_style_options(int argc, char** argv, StyleOptions& options) {
    for (int i = 1; i < argc; ++i) {
        if (const char* v = option_value(argc, argv, i, "--frame")) {
            options.given = true;
            if (!frame_style_from_word(v, options.styles.frame)) {
                report_style("--frame", v, "frame", kFrameStyles, frame_style_name);
                return false;
            }
        } else if (const char* w = option_value(argc, argv, i, "--shadow")) {
            options.given = true;
            if (!shadow_style_from_word(w, options.styles.shadow)) {
                report_style("--shadow", w, "shadow", kShadowStyles, shadow_style_name);
                return false;
            }
        } else {
            ++options.others;
        }
    }
    return true;
}

bool is_style_option(const char* arg) {
    for (const char* name : {"--frame", "--shadow"}) {
        const size_t len = std::strlen(name);
        if (std::strncmp(arg, name, len) == 0 && (arg[len] == '\0' || arg[len] == '=')) return true;
    }
    return false;
}

// Prints "<title> 0 name, 1 name, ...", wrapped at 80 columns.
template <typename Style>
void print_names(const char* title, int count, const char* (*name)(Style)) {
    int col = std::printf("%s", title);
    for (int n = 0; n < count; ++n) {
        char word[40];
        const int len = std::snprintf(word, sizeof word, " %d %s%s", n, name(static_cast<Style>(n)), n + 1 < count ? "," : "");
        if (col + len > 80) {
            std::printf("\n ");  // the next line starts indented by the word's own blank
            col = 1;
        }
        col += std::printf("%s", word);
    }
    std::printf("\n");
}

void print_style_names() {
    print_names("Frame styles (--frame):", kFrameStyles, frame_style_name);
    print_names("Shadow styles (--shadow):", kShadowStyles, shadow_style_name);
}
