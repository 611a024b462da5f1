// SPDX-License-Identifier: MIT
// Options for people at a shell (--help, --version, --check, --show) and the filter (--frame,
// --shadow); a reader's command line is left alone, since no reader passes these.
#include "driver/user_options.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "driver/check.h"
#include "driver/dispatch.h"
#include "driver/filter.h"
#include "driver/show.h"
#include "driver/style_options.h"
#include "platform/host_env.h"

namespace {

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
    "Options:\n"
    "  --check    show what a run with these arguments would read and write, and why\n"
    "             it would fail; draws no screen and writes nothing\n"
    "  --show     print a reply (or any CP437 file) as UTF-8, box characters and all\n"
    "  --email    frame the quote of an e-mail program's draft in place, then start\n"
    "             $KTAMRO_EDITOR, $VISUAL, $EDITOR, /usr/bin/editor or vi on it;\n"
    "             reads no KTAMRO.CFG (mutt: set editor=\"ktamro --email\")\n"
    "  --frame N, --shadow M\n"
    "             with standard input not a terminal: frame the text read from it,\n"
    "             to standard output in the locale's charset (UTF-8, else CP437);\n"
    "             N and M are a number or a name of the styles below\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "The screens need a terminal of at least 80 x 24.\n"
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
    int col = std::printf("Arguments (for readers that KTAMRO.CFG names none of");
    for (size_t i = 0; i < kReaderCount; ++i) {
        char word[32];
        int len = std::snprintf(word, sizeof word, "%s%s", kReaders[i].name, i + 1 < kReaderCount ? "," : "):");
        if (col + 1 + len > 80) {
            std::printf("\n%s", word);
            col = len;
        } else {
            col += std::printf(" %s", word);
        }
    }
    std::printf("\n");
}

void print_help() {
    std::fputs(kHelpUsage, stdout);
    print_reader_names();
    std::fputs(kHelpArguments, stdout);
    std::fputs("\n", stdout);
    print_style_names();
}

// The options of the program's own; any other argument starting with "--" is a mistake, while
// one dash or a slash can start a DOS file name or switch.
bool is_own_option(const char* arg) {
    for (const char* opt : {"--help", "--version", "--check", "--show", "--email"})
        if (std::strcmp(arg, opt) == 0) return true;
    return is_style_option(arg);
}

// --frame and --shadow alone (no other argument) frame standard input when it is no terminal.
bool handle_filter(int argc, char** argv, int& status) {
    StyleOptions options;
    if (!read_style_options(argc, argv, options)) {
        status = 2;
        return true;
    }
    if (!options.given) return false;
    if (options.others > 0) {
        std::fprintf(stderr, "ktamro: --frame and --shadow take no other argument\n%s", kUsageHint);
        status = 2;
    } else if (stdin_is_terminal()) {
        std::fprintf(stderr, "ktamro: --frame and --shadow frame standard input; pipe the text in: "
                             "printf 'Hello\\n' | ktamro --frame 1 --shadow 0\n");
        status = 2;
    } else {
        status = run_filter(options.styles);
    }
    return true;
}

}  // namespace

bool handle_user_option(int argc, char** argv, int& status) {
    if (argc < 2) return false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) != 0 || is_own_option(argv[i])) continue;
        std::fprintf(stderr, "ktamro: unknown option %s\n%s", argv[i], kUsageHint);
        status = 2;
        return true;
    }
    const char* opt = argv[1];
    if (std::strcmp(opt, "--help") == 0 || std::strcmp(opt, "-h") == 0) {
        print_help();
        status = 0;
        return true;
    }
    if (std::strcmp(opt, "--version") == 0) {
        std::printf("ktamro %s\n", KTAMRO_VERSION);
        status = 0;
        return true;
    }
    if (std::strcmp(opt, "--show") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "ktamro: --show takes one file\n%s", kUsageHint);
            status = 2;
        } else {
            status = show_file(argv[2]);
        }
        return true;
    }
    if (std::strcmp(opt, "--check") == 0) {
        status = run_check(argc - 1, argv + 1);
        return true;
    }
    if (std::strcmp(opt, "--email") == 0) return false;  // the run itself frames the draft
    return handle_filter(argc, argv, status);
}
