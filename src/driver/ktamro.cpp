// SPDX-License-Identifier: MIT
// The driver: one pass from the command line to the reply file and the editor.
#include "driver/ktamro.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "compose/filerep.h"
#include "core/fail.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "core/styles.h"
#include "driver/dispatch.h"
#include "driver/handoff_run.h"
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

struct CfgKey {
    const char* key;
    char* var;
    size_t cap;  // characters the variable holds
    bool used;   // a longer value ends the run; the unused keys are cut to their variables
};

// Fills every variable whose key occurs. Returns false when [WORK DIRECTORY] is missing (the
// keys after it are then not read); a used value longer than its variable ends the run.
bool extract_keys(const char* cfg_path) {
    const CfgKey keys[] = {
        {"[MAIL READERS NAME]", kt.mailreaders_name, sizeof kt.mailreaders_name - 1, true},
        {"[WORK DIRECTORY]", kt.work_directory, sizeof kt.work_directory - 1, true},
        {"[MAIL EDITOR]", kt.MailEditor, sizeof kt.MailEditor - 1, true},
        {"[MAIL READER]", kt.MailReader, sizeof kt.MailReader - 1, false},
        {"[CONFIGURATION FILE]", kt.config_file, sizeof kt.config_file - 1, true},
        {"[MAIL TAGLINES]", kt.Taglines, sizeof kt.Taglines - 1, false},
        {"[QUOTE STRING]", kt.qstring, sizeof kt.qstring - 1, true},
    };
    const char* text = kt.cfg_buff;
    const int len = kt.length;
    for (const CfgKey& k : keys) {
        const char* hit = std::strstr(text, k.key);
        if (!hit) {
            if (k.var == kt.work_directory) return false;
            continue;
        }
        // The character right after the closing bracket, normally the key's line feed, is skipped.
        int start = static_cast<int>(hit - text) + static_cast<int>(std::strlen(k.key)) + 1;
        int end = start;
        if (start < len) {
            end = start + 1;
            while (end < len && text[end] != '\n') ++end;
        }
        size_t n = start < len ? static_cast<size_t>(end - start) : 0;
        if (n > k.cap && k.used)
            fail_run(Fail::Report, "Error in %s.  %s is longer than %zu characters.\r\n", cfg_path, k.key, k.cap);
        if (n > k.cap) n = k.cap;
        if (n) std::memcpy(k.var, text + start, n);
        k.var[n] = '\0';
    }
    return true;
}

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

void choose_shade() {
    str_copy(kt.shade, shadow_pair(kt.shadetype));
}

void launch_editor(int argc, const char* const* argv) {
    EditorChoice editor = choose_editor(argc, argv);
    std::string why;
    if (editor.kind == EditorChoice::Kind::KtEdit || editor.kind == EditorChoice::Kind::MailEditor) {
        if (dos_system(editor.command, &why) < 0 && !why.empty())
            report_stderr("Cannot start editor: %s\n", why.c_str());
    } else if (editor.kind == EditorChoice::Kind::NotFound)
        report("Error locating Mail Editor\r\n");
}

// The user's own KTAMRO.CFG: $XDG_CONFIG_HOME/ktamro, else ~/.config/ktamro; "" for neither.
std::string user_config_dir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ktamro";
    const char* home = std::getenv("HOME");
    return home && home[0] ? std::string(home) + "/.config/ktamro" : std::string();
}

}  // namespace

void load_config(const char* work_path, const char* curr_path, char (&qconfig)[80]) {
    char path[80] = {};
    path_copy(path, work_path);
    path_cat(path, "\\KTAMRO.CFG");
    DosFilePtr f = dos_fopen(path, "r");
    if (!f) {
        path_copy(path, curr_path);
        path_cat(path, "\\KTAMRO.CFG");
        f = dos_fopen(path, "r");
    }
    // The user's own directory is looked up only when neither DOS directory has the file.
    std::string user_dir;
    if (!f) user_dir = user_config_dir();
    if (!f && !user_dir.empty()) {
        f = host_fopen(user_dir + "/KTAMRO.CFG", "r");
        if (f) path_copy(path, (user_dir + "/KTAMRO.CFG").c_str());
    }
    path_copy(qconfig, path);
    dos_set_config_file(f ? path : "");
    if (!f)
        fail_run(Fail::ReportAndWait,
                 "Error opening %s\r\nMake sure KTAMRO.CFG is in the %s or %s directory%s%s\r\n"
                 "Press any key to continue...\r\n",
                 path, work_path, curr_path, user_dir.empty() ? "" : ", or in ", user_dir.c_str());
    size_t n = dos_fread_text(kt.cfg_buff, *f);
    f.reset();
    kt.length = static_cast<int>(n);
    // Every character but the last is upper-cased; the last, normally the final line feed, stays.
    for (int i = 0; i + 1 < kt.length; ++i) {
        char& c = kt.cfg_buff[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // A zero byte inside the text ends it for the key searches, as for any C string.
    if (!extract_keys(path)) fail_run(Fail::Report, "Error in %s.  Invalid Working Directory.\r\n", "\\KTAMRO.CFG");
}

void start_up(int argc, const char* const* argv, char (&curr_path)[80], char (&qconfig)[80]) {
    path_copy(kt.cmdfile, argc > 1 ? argv[1] : "");
    dos_getcwd(curr_path, sizeof curr_path);
    parent_of(kt.work_path, curr_path);
    dos_set_config_file("");

    textcolor(kt.fg_color);
    textbackground(kt.bg_color);
    clrscr();

    if (contains(kt.cmdfile, "/ccmail")) {
        str_copy(kt.mailreaders_name, "CCMAIL");
    } else {
        load_config(kt.work_path, curr_path, qconfig);
    }
}

int ktamro_run(int argc, const char* const* argv) {
    const DosPathsForRun paths;
    char curr_path[80] = {};
    char qconfig[80] = {};

    start_up(argc, argv, curr_path, qconfig);
    const ReaderEntry* host = host_entry();
    HandOffRun editor_step;
    if (host && host->hand_off && hand_off_unframed(*host->hand_off, argc, argv, editor_step)) return 0;
    opening_screen();
    Styles chosen = do_menu({kt.border, kt.shadetype});
    kt.border = chosen.frame;
    kt.shadetype = chosen.shadow;
    // The Windows frame takes at least the block shadow: a lighter one is raised to it.
    if (kt.border == FrameStyle::Windows && static_cast<int>(kt.shadetype) < static_cast<int>(ShadowStyle::Block))
        kt.shadetype = ShadowStyle::Block;
    progress_line();
    choose_shade();

    run_adapters(curr_path, argc, argv);
    // A signal that came while no key was awaited still stops the run before the reply is written.
    check_signals();

    kt.count = writefile(kt.msg_text, kt.work_path, kt.border, kt.shade, kt.max_lines,
                         ReplyHeader{kt.msg_date, kt.addressor, kt.addressee,
                                     contains(kt.mailreaders_name, "BLUE WAVE") ? kt.tempbuff : nullptr},
                         QuoteRule{kt.tinitials, kt.qstring}, host ? host->form : ReplyForm{});
    // From here on no signal can make the run say that no reply was written.
    note_reply_in_place();
    check_signals();
    set_cursor_shape(CursorShape::Normal);

    if (editor_step.host) hand_off_reply(editor_step);
    else launch_editor(argc, argv);
    check_signals();
    return 0;
}
