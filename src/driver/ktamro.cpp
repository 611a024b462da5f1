// The driver: one pass from the command line to the reply file and the editor.
#include "driver/ktamro.h"

#include <cstring>

#include "compose/filerep.h"
#include "core/state.h"
#include "core/strbuf.h"
#include "core/styles.h"
#include "platform/command.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "readers/bw.h"
#include "readers/mr.h"
#include "readers/slmr_olx.h"
#include "readers/speed.h"
#include "screen/menus.h"
#include "screen/openscr.h"

namespace {

struct CfgKey {
    const char* key;
    char* var;
    size_t cap;  // characters the variable holds
};

// Fills every variable whose key occurs; a value longer than its variable is cut to it.
// Returns false when [WORK DIRECTORY] is missing (the keys after it are then not read).
bool extract_keys() {
    const CfgKey keys[] = {
        {"[MAIL READERS NAME]", kt.mailreaders_name, sizeof kt.mailreaders_name - 1},
        {"[WORK DIRECTORY]", kt.work_directory, sizeof kt.work_directory - 1},
        {"[MAIL EDITOR]", kt.MailEditor, sizeof kt.MailEditor - 1},
        {"[MAIL READER]", kt.MailReader, sizeof kt.MailReader - 1},
        {"[CONFIGURATION FILE]", kt.config_file, sizeof kt.config_file - 1},
        {"[MAIL TAGLINES]", kt.Taglines, sizeof kt.Taglines - 1},
        {"[QUOTE STRING]", kt.qstring, sizeof kt.qstring - 1},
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

void ensure_backslash(char (&path)[80]) {
    size_t n = std::strlen(path);
    if (n == 0 || path[n - 1] != '\\') path_cat(path, "\\");
}

// work_directory, a backslash unless it ends with one, and the file name.
void in_work_directory(char (&dst)[80], const char* name) {
    path_copy(dst, kt.work_directory);
    ensure_backslash(dst);
    path_cat(dst, name);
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

void launch_editor(const char* choice) {
    if (std::strcmp(choice, "/e") == 0) {
        dos_system("ktedit.bat");
    } else if (contains(choice, kt.mailreaders_name)) {
        dos_system(kt.MailEditor);
    } else {
        report("Error locating Mail Editor\r\n");
    }
}

}  // namespace

void load_config(const char* work_path, const char* curr_path, char* qconfig) {
    char path[80] = {};
    path_copy(path, work_path);
    path_cat(path, "\\KTAMRO.CFG");
    DosFilePtr f = dos_fopen(path, "r");
    if (!f) {
        path_copy(path, curr_path);
        path_cat(path, "\\KTAMRO.CFG");
        f = dos_fopen(path, "r");
    }
    std::memcpy(qconfig, path, sizeof path);
    if (!f) {
        clrscr();
        report("Error opening %s\r\n", path);
        report("Make sure KTAMRO.CFG is in the %s or %s directory\r\n", work_path, curr_path);
        report("Press any key to continue...\r\n");
        getch_plain();
        end_run(1);
    }
    size_t n = dos_fread_text(kt.cfg_buff, *f);
    f.reset();
    kt.length = static_cast<int>(n);
    // Every character but the last is upper-cased; the last, normally the final line feed, stays.
    for (int i = 0; i + 1 < kt.length; ++i) {
        char& c = kt.cfg_buff[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // A zero byte inside the text ends it for the key searches, as for any C string.
    if (!extract_keys()) {
        clrscr();
        report("Error in %s.  Invalid Working Directory.\r\n", "\\KTAMRO.CFG");
        end_run(1);
    }
}

void start_up(int argc, const char* const* argv, char (&curr_path)[80], char (&qconfig)[80]) {
    path_copy(kt.cmdfile, argc > 1 ? argv[1] : "");
    dos_getcwd(curr_path, sizeof curr_path);
    parent_of(kt.work_path, curr_path);

    textcolor(kt.fg_color);
    textbackground(kt.bg_color);
    clrscr();

    if (contains(kt.cmdfile, "/ccmail")) {
        str_copy(kt.mailreaders_name, "CCMAIL");
    } else {
        load_config(kt.work_path, curr_path, qconfig);
    }
}

void run_adapters(char (&curr_path)[80], int argc, const char* const* argv, AdapterHook hook, void* ctx) {
    const int nargs = argc - 1;
    const char* name = kt.mailreaders_name;
    bool found = false;
    auto ran = [&](const char* adapter) {
        found = true;
        if (hook) hook(adapter, ctx);
    };
    if (contains(name, "SPEED")) {
        speed(curr_path);
        ran("SPEED");
    }
    if (contains(name, "SLMR")) {
        ensure_backslash(curr_path);
        slmrolx("SLMR", curr_path);
        ran("SLMR");
    }
    if (contains(name, "OLX")) {
        ensure_backslash(curr_path);
        slmrolx("OLX", curr_path);
        ran("OLX");
    }
    if (contains(name, "BLUE WAVE")) {
        ensure_backslash(curr_path);
        if (nargs >= 1) {
            path_copy(kt.work_temp, argv[1]);
            bluewave(kt.work_temp);
        } else {
            bluewave(curr_path);
        }
        ran("BLUE WAVE");
    }
    if (contains(name, "MEGAREAD")) {
        if (nargs >= 1) {
            in_work_directory(kt.work_temp, "refer.txt");
            in_work_directory(kt.work_path, "message.txt");
        }
        mr_reader();
        ran("MEGAREAD");
    }
    if (!found) {
        // The default reader: the first argument is the message file, the second (or the
        // first again) the reply file.
        const char* first = nargs >= 1 ? argv[1] : "";
        path_copy(kt.work_temp, first);
        path_copy(kt.work_path, nargs >= 2 ? argv[2] : first);
        mr_reader();
        if (hook) hook("default", ctx);
    }
}

int ktamro_run(int argc, const char* const* argv) {
    const int nargs = argc - 1;
    char curr_path[80] = {};
    char qconfig[80] = {};

    start_up(argc, argv, curr_path, qconfig);
    opening_screen();
    do_menu();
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
                         QuoteRule{kt.tinitials, kt.qstring});
    set_cursor_shape(CursorShape::Normal);

    if (nargs >= 4) launch_editor(argv[3]);
    check_signals();
    return 0;
}
