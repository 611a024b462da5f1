// SPDX-License-Identifier: MIT
// The option table, the look-ups the parser makes in it, and the wrapped lines of --help.
#include "driver/options.h"

#include <cstdio>
#include <cstring>

#include "driver/style_options.h"
#include "driver/user_options.h"

// Keeps the command-line options in one table, finds the option a word names, and prints the
// option part of --help from the same records. A record with run is a command, matched whole by
// command_named; one with take is a setting, matched by setting_at, which also fetches its value.
// is_own_option joins both look-ups. Order counts: a record without help text is printed on the
// label line of the record above it, so it must follow the one that describes it, and the first
// record needs a text.
const Option kOptions[] = {
    {"--check", nullptr, nullptr,
     "show what a run with these arguments would read and write, and why\n"
     "it would fail; draws no screen and writes nothing",
     run_check_option, nullptr},
    {"--show", nullptr, nullptr,
     "print a reply (or any CP437 file) as UTF-8, box characters and all",
     run_show_option, nullptr},
    {"--email", nullptr, nullptr,
     "frame the quote of an e-mail program's draft in place, then start\n"
     "$KTAMRO_EDITOR, $VISUAL, $EDITOR, /usr/bin/editor or vi on it;\n"
     "reads no KTAMRO.CFG (mutt: set editor=\"ktamro --email\")",
     run_email_option, nullptr},
    {"--frame", nullptr, "N",
     "with standard input not a terminal: frame the text read from it,\n"
     "to standard output in the text's charset: Unicode box characters\n"
     "for UTF-8 (and ASCII in a UTF-8 locale), CP437 in a CP437 locale,\n"
     "else a plain-ASCII frame; N and M are a number or a name of the\n"
     "styles below",
     nullptr, take_frame_option},
    {"--shadow", nullptr, "M", nullptr, nullptr, take_shadow_option},
    {"--help", "-h", nullptr, "show this text", run_help_option, nullptr},
    {"--version", nullptr, nullptr, "show the version", run_version_option, nullptr},
};
const size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

namespace {

constexpr int kHelpColumn = 13;  // where an option's text starts, counted from 0
constexpr int kLineEnd = 80;

}  // namespace

// Every name and alias begins with a dash, so the file names of a run are not compared with
// the whole table.
const Option* command_named(const char* arg) {
    if (arg[0] != '-') return nullptr;
    for (const Option& o : kOptions)
        if (o.run && (std::strcmp(arg, o.name) == 0 || (o.alias && std::strcmp(arg, o.alias) == 0))) return &o;
    return nullptr;
}

const Option* setting_at(int argc, char** argv, int& i, const char*& value) {
    if (argv[i][0] != '-') return nullptr;
    for (const Option& o : kOptions) {
        if (!o.take) continue;
        const size_t len = std::strlen(o.name);
        if (std::strncmp(argv[i], o.name, len) != 0) continue;
        // The prefix has matched, and the character after it decides: '=' gives "--frame=2" the
        // value "2", the end of the word sends the look-up to the next argument, and "--framed" is
        // not this setting.
        if (argv[i][len] == '=') value = argv[i] + len + 1;
        else if (argv[i][len] == '\0') value = i + 1 < argc ? argv[++i] : "";
        else continue;
        return &o;
    }
    return nullptr;
}

bool is_own_option(const char* arg) {
    if (command_named(arg)) return true;
    // A command line of one word: a bare "--frame" finds no next argument, gets the value "" and
    // still counts as a setting.
    char* argv[] = {const_cast<char*>(arg)};
    int i = 0;
    const char* value = nullptr;
    return setting_at(1, argv, i, value) != nullptr;
}

void print_wrapped(const char* title, const std::vector<std::string>& items, int indent) {
    int col = std::printf("%s", title);
    for (const std::string& item : items) {
        const int len = static_cast<int>(item.size());
        // The 1 is the blank before the item. From column 70 an item of 9 characters ends at 80
        // and stays, while one of 10 starts a new line. An item is not split, however long.
        if (col + 1 + len > kLineEnd) {
            std::printf("\n%*s%s", indent, "", item.c_str());
            col = indent + len;
        } else {
            col += std::printf(" %s", item.c_str());
        }
    }
    std::printf("\n");
}

void print_option_list() {
    for (size_t i = 0; i < kOptionCount; ++i) {
        // The option and those after it that its text tells too: "--frame N, --shadow M".
        std::string label = kOptions[i].name;
        if (kOptions[i].value) label += std::string(" ") + kOptions[i].value;
        const char* help = kOptions[i].help;
        // Moves the outer index too, so that an option named in this label does not get an entry
        // of its own.
        for (; i + 1 < kOptionCount && !kOptions[i + 1].help; ++i) {
            label += std::string(", ") + kOptions[i + 1].name;
            if (kOptions[i + 1].value) label += std::string(" ") + kOptions[i + 1].value;
        }
        const int used = std::printf("  %s", label.c_str());
        // At least two blanks must part label and text. "  --version" is 11 wide and just fits
        // before column 13; the 23 characters of "  --frame N, --shadow M" push the text to the
        // next line.
        if (used + 2 > kHelpColumn) std::printf("\n%*s", kHelpColumn, "");
        else std::printf("%*s", kHelpColumn - used, "");
        for (const char* line = help; *line;) {
            const char* end = std::strchr(line, '\n');
            const int len = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
            std::printf("%.*s\n", len, line);
            line += len;
            // Steps over the line break and indents only when more text follows, so a help text
            // ending in a break leaves no stray blanks.
            if (*line == '\n' && *++line) std::printf("%*s", kHelpColumn, "");
        }
    }
}
