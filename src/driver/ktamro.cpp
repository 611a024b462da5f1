// SPDX-License-Identifier: MIT
// The driver: one pass from the command line to the reply file and the editor.
#include "driver/ktamro.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "compose/filerep.h"
#include "core/strbuf.h"
#include "core/styles.h"
#include "driver/config_load.h"
#include "driver/dispatch.h"
#include "driver/handoff_run.h"
#include "driver/report.h"
#include "platform/command.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "screen/menus.h"
#include "screen/openscr.h"

namespace {

const char kFirstTryNote[] = "A mail program starts K-Tamro with the message to answer; see ktamro --help.";

// The parent of a DOS path: cut before its last backslash ("C:\MAIL" and "C:\" give "C:").
void parent_of(char (&dst)[80], const char* path) {
    path_copy(dst, path);
    if (char* last = std::strrchr(dst, '\\')) *last = '\0';
}

void progress_line() {
    clrscr();
    gotoxy(1, 1);
    textcolor(LIGHTCYAN);
    set_cursor_shape(CursorShape::Hidden);
    cprintf("Please wait, formatting message");
    textcolor(LIGHTCYAN + BLINK);
    cprintf("...");
    textcolor(WHITE);
}

// The opening screen and the menus; the styles the reply is drawn in.
Styles choose_styles() {
    opening_screen();
    Styles styles = do_menu(Styles{});
    styles.shadow = shadow_for_frame(styles.frame, styles.shadow);
    progress_line();
    return styles;
}

void write_reply(const Reading& reading, const Styles& styles, const ReaderEntry* host) {
    const Failure failed = writefile(reading.message, styles, host ? host->form : ReplyForm{}, reading.files.reply);
    if (failed) end_with(failed);
}

// After the run: how much of a message file cut at the text buffer was quoted.
void note_cut(const Reading& reading) {
    const TextCut& cut = reading.cut;
    if (!cut.cut) return;
    report_stderr("quoted the first %zu characters of %s, %d line%s left out\n", cut.kept, reading.files.message,
                  cut.lines_left_out, cut.lines_left_out == 1 ? "" : "s");
}

void launch_editor(int argc, const char* const* argv, const Config& config) {
    EditorChoice editor = choose_editor(argc, argv, config);
    std::string why;
    if (editor.kind == EditorChoice::Kind::KtEdit || editor.kind == EditorChoice::Kind::MailEditor) {
        if (dos_system(editor.command, &why) < 0 && !why.empty())
            report_notice("Cannot start editor: %s\n", why.c_str());
    } else if (editor.kind == EditorChoice::Kind::NotFound)
        report("Error locating Mail Editor\r\n");
}

}  // namespace

Failure untrusted_editor(int argc, const char* const* argv, const ReaderEntry* host, const Config& config) {
    const char* cmdline = host && host->hand_off ? config.mail_editor : choose_editor(argc, argv, config).command;
    const DosCommand cmd = cmdline[0] ? dos_command(cmdline) : DosCommand{};
    return cmd.untrusted ? failure(Fail::Stderr, "%s\n", cmd.error.c_str()) : Failure{};
}

bool ccmail_call(int argc, const char* const* argv) { return argc > 1 && contains(argv[1], "/ccmail"); }

Config start_up(int argc, const char* const* argv, RunDirs& dirs) {
    return reporting_paths([&] {
        // The first argument is held as a path: a longer one ends the run.
        char cmdfile[80] = {};
        path_copy(cmdfile, argc > 1 ? argv[1] : "");
        dos_getcwd(dirs.current, sizeof dirs.current);
        parent_of(dirs.parent, dirs.current);
        dos_set_config_file("");

        textcolor(LIGHTGRAY);
        textbackground(BLACK);
        clrscr();

        if (contains(cmdfile, "/ccmail")) {
            Config config;
            str_copy(config.mail_readers_name, "CCMAIL");
            return config;
        }
        Result<Config> loaded = load_config(dirs.parent, dirs.current);
        // Run with no arguments and no KTAMRO.CFG, K-Tamro was most likely typed to see what it is.
        const bool first_try = argc == 1 && loaded.failure.how == Fail::ReportAndWait;
        if (!loaded.ok()) end_with(loaded.failure, first_try ? kFirstTryNote : nullptr);
        return loaded.value;
    });
}

int ktamro_run(int argc, const char* const* argv) {
    const DosPathsForRun paths;
    RunDirs dirs;
    const Config config = start_up(argc, argv, dirs);
    const ReaderEntry* host = host_entry(config);
    if (const Failure f = untrusted_editor(argc, argv, host, config)) end_with(f);
    HandOffRun editor_step;
    if (host && host->hand_off && hand_off_unframed(*host->hand_off, config, argc, argv, editor_step)) return 0;
    const Styles styles = choose_styles();
    const Reading reading = run_adapters(config, dirs.current, dirs.parent, argc, argv);
    // A signal that came while no key was awaited still stops the run before the reply is written.
    check_signals();
    write_reply(reading, styles, host);
    note_cut(reading);
    // From here on no signal can make the run say that no reply was written.
    note_reply_in_place();
    check_signals();
    set_cursor_shape(CursorShape::Normal);

    if (editor_step.host) hand_off_reply(editor_step);
    else launch_editor(argc, argv, config);
    check_signals();
    return 0;
}
