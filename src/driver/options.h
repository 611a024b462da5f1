// SPDX-License-Identifier: MIT
// The program's own command-line options, one record each: the parser, --help and the test
// that holds the manual page to them all read this table.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct StyleOptions;

// What a command leaves to main: the program ends with status, or (done false) the run goes on.
struct OptionOutcome {
    bool done;
    int status;
};

// One option. A command stands as the first argument and runs a mode of its own; a setting
// ("--name V" or "--name=V") may stand anywhere and gives a value to the run.
struct Option {
    const char* name;   // "--check"
    const char* alias;  // another spelling taken as the first argument ("-h"), or nullptr
    const char* value;  // a setting's value as --help names it ("N"); nullptr for a command
    // Its --help text: lines of at most 67 columns split by '\n'; nullptr when the option
    // above tells it for both (the two are then named on one line).
    const char* help;
    // A command's mode, given main's argc and argv; nullptr for a setting.
    OptionOutcome (*run)(int argc, char** argv);
    // A setting's value into options; false after a one-line report on standard error
    // (value is "" when the command line ends after the option). nullptr for a command.
    bool (*take)(const char* name, const char* value, StyleOptions& options);
};

extern const Option kOptions[];
extern const size_t kOptionCount;

// The command that arg names (its name or alias, whole), or nullptr.
const Option* command_named(const char* arg);

// The setting at argv[i] and its value (after '=' in the same word, else the next word, and
// i moved past it; "" when there is none), or nullptr when argv[i] is no setting.
const Option* setting_at(int argc, char** argv, int& i, const char*& value);

// True when arg is one of the options: a command's name or a setting, with or without "=V".
bool is_own_option(const char* arg);

// Prints title and then the items, each after a blank, wrapped before column 80; a wrapped
// line starts with indent blanks and no other.
void print_wrapped(const char* title, const std::vector<std::string>& items, int indent);

// Prints the option list of --help: each option (those that share a text together) and its
// text beside it, indented to column 14.
void print_option_list();
