// SPDX-License-Identifier: MIT
// The commands of the option table (--help, --version, --check, --show, --email) and the
// filter (--frame, --shadow); a reader's command line is left alone, since no reader passes these.
#include "driver/user_options.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/check.h"
#include "driver/dispatch.h"
#include "driver/filter.h"
#include "driver/options.h"
#include "driver/report.h"
#include "driver/show.h"
#include "driver/style_options.h"
#include "platform/host_env.h"
#include "platform/run_end.h"

namespace {

// Handles the options a user types, before main starts an ordinary run. handle_user_option turns
// away unknown words with two dashes, then runs the command named by the first argument through
// the option table, and otherwise lets handle_filter see whether a style option asks for standard
// input to be framed. A true result means the work is done and status is set; false sends main on
// to the run. Wrong usage gives status 2, while a failure from show_file or run_filter leaves
// through end_with as a RunEnd with status 1.
const char kUsageHint[] = "Usage: ktamro MESSAGE-FILE [REPLY-FILE ...]; ktamro --help tells more\n";

const char kHelpUsage[] =
    "Usage: ktamro MESSAGE-FILE [REPLY-FILE [EDITOR-SWITCH EXTRA]]\n"
    "       ktamro --check [ARGUMENTS...]\n"
    "       ktamro --show FILE\n"
    "       ktamro --email DRAFT [--frame N --shadow M]\n"
    "       ktamro --frame N --shadow M < TEXT\n"
    "       ktamro --help | --version\n"
    "\n"
    "Your mail reader starts ktamro where it would start your editor. ktamro reads\n"
    "KTAMRO.CFG from the parent of the current directory (or else from the current\n"
    "directory, or else from ~/.config/ktamro), finds the message being answered in\n"
    "the reader's work files, lets you choose a frame and a shadow for the quote\n"
    "header, and writes the reply file.\n"
    "\n";

// Starts with indented lines because print_reader_names has just printed their heading.
const char kHelpArguments[] =
    "  MESSAGE-FILE   the message being answered; also the reply file when alone\n"
    "  REPLY-FILE     the reply file to write (it is replaced)\n"
    "  EDITOR-SWITCH  with four or more arguments: \"/e\" runs ktedit.bat; a text that\n"
    "                 contains the reader name runs the [MAIL EDITOR] command line\n"
    "  /ccmail        anywhere in MESSAGE-FILE: read no KTAMRO.CFG (reader name\n"
    "                 CCMAIL); the whole argument is still the message file's path\n"
    "Blue Wave takes its reply file as MESSAGE-FILE; MegaReader only needs an\n"
    "argument.\n"
    "MultiMail passes its quote file, which the reply replaces; then [MAIL EDITOR],\n"
    "$VISUAL or $EDITOR starts on it (in UTF-8 when the locale is).\n"
    "\n"
    "Keys: Q choose styles, D or E use the defaults, S previews; arrows and Enter in\n"
    "the menus, Esc leaves the previews. Keys may be piped: a byte 0 followed by a\n"
    "scan code is an extended key (printf D | ktamro MSG.TXT REPLY.TXT).\n"
    "\n"
    "Options:\n";

const char kHelpEnd[] =
    "\n"
    "The screens need a terminal of at least 80 x 24; --email chooses in a compact\n"
    "screen on a smaller one.\n"
    "\n"
    "Environment:\n"
    "  KTAMRO_DRIVE_C   host directory that is the root of drive C: (default /)\n"
    "  KTAMRO_DRIVE_D ... KTAMRO_DRIVE_Z, and A, B: further drives (unset: no drive)\n"
    "  XDG_CONFIG_HOME  where the user's own ktamro/KTAMRO.CFG is (default ~/.config)\n"
    "\n"
    "Exit status: 0 when the reply was written, 1 when a file could not be found,\n"
    "read or written, or the keyboard input ended; --check: 0 when a run would find\n"
    "its files; 2 for an unknown option or style; 128+N when signal N ended it.\n"
    "--email ends with the status of the editor it starts.\n";

// The readers' names, from the dispatch table, wrapped at 80 columns.
void print_reader_names() {
    std::vector<std::string> names;
    // The last name closes the bracket that the title below opens; the others get a comma.
    for (size_t i = 0; i < kReaderCount; ++i) names.push_back(std::string(kReaders[i].name) + (i + 1 < kReaderCount ? "," : "):"));
    print_wrapped("Arguments (for readers that KTAMRO.CFG names none of", names, 0);
}

// --frame and --shadow alone (no other argument) frame standard input when it is no terminal.
bool handle_filter(int argc, char** argv, int& status) {
    StyleOptions options;
    // The report is already on standard error here, so only the status is left to set.
    if (!read_style_options(argc, argv, options)) {
        status = 2;
        return true;
    }
    // No style option was given, as in a reader's own call: the arguments belong to the ordinary
    // run.
    if (!options.given) return false;
    // Values of the two options are not counted, so "--frame 1 --shadow 0" passes and "--frame 1
    // MSG.TXT" ends here.
    if (options.others > 0) {
        std::fprintf(stderr, "ktamro: --frame and --shadow take no other argument\n%s", kUsageHint);
        status = 2;
    } else if (stdin_is_terminal()) {
        std::fprintf(stderr, "ktamro: --frame and --shadow frame standard input; pipe the text in: "
                             "printf 'Hello\\n' | ktamro --frame 1 --shadow 0\n");
        status = 2;
    } else {
        // end_with does not return, so status 0 is reached only when the filter reported no
        // failure.
        if (const Failure f = run_filter(options.styles)) end_with(f);
        status = 0;
    }
    return true;
}

}  // namespace

// Shifted by one, so that "--check" stands in the program name's place and the arguments after it
// have the positions they would have in a real run.
OptionOutcome run_check_option(int argc, char** argv) { return {true, run_check(argc - 1, argv + 1)}; }

OptionOutcome run_show_option(int argc, char** argv) {
    // The program name, "--show" and one file.
    if (argc == 3) {
        if (const Failure f = show_file(argv[2])) end_with(f);
        return {true, 0};
    }
    std::fprintf(stderr, "ktamro: --show takes one file\n%s", kUsageHint);
    return {true, 2};
}

// Not done: main goes on to its run, which starts the e-mail mode. The styles after --email are
// not looked at here, and handle_filter does not see them either, since the command is found
// first.
OptionOutcome run_email_option(int, char**) { return {false, 0}; }

// The pieces must come in this order: the reader names form the heading of the argument text,
// whose last line is in turn the heading of the option list.
OptionOutcome run_help_option(int, char**) {
    std::fputs(kHelpUsage, stdout);
    print_reader_names();
    std::fputs(kHelpArguments, stdout);
    print_option_list();
    std::fputs(kHelpEnd, stdout);
    std::fputs("\n", stdout);
    print_style_names();
    return {true, 0};
}

OptionOutcome run_version_option(int, char**) {
    std::printf("ktamro %s\n", KTAMRO_VERSION);
    return {true, 0};
}

bool handle_user_option(int argc, char** argv, int& status) {
    // Without arguments there is nothing to look at, and the ordinary run decides what to say.
    if (argc < 2) return false;
    for (int i = 1; i < argc; ++i) {
        // Words with one dash or none pass, since they may be a reader's file names or switches.
        // Every argument is tested, not just the first, so a mistyped "--shadwo" after "--frame 1"
        // is refused before anything is read or framed. A command's name in a later place passes
        // too, but is not run as a command here.
        if (std::strncmp(argv[i], "--", 2) != 0 || is_own_option(argv[i])) continue;
        print_escaped(stderr, "ktamro: unknown option %s\n%s", argv[i], kUsageHint);
        status = 2;
        return true;
    }
    if (const Option* command = command_named(argv[1])) {
        const OptionOutcome outcome = command->run(argc, argv);
        status = outcome.status;
        // False only for --email among the commands in the table; the others have finished their
        // work by now.
        return outcome.done;
    }
    return handle_filter(argc, argv, status);
}
