// SPDX-License-Identifier: MIT
// The configuration check: runs the start-up and the adapters as a run would, on a screen
// nobody sees and with no keys, and prints what they read and would write. The writer and
// the editor do not run, so nothing is written.
#include "driver/check.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/dispatch.h"
#include "driver/email_run.h"
#include "driver/handoff_run.h"
#include "driver/ktamro.h"
#include "platform/command.h"
#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/replace.h"
#include "platform/run_end.h"

namespace {

// printf to standard output with the control characters of what it prints escaped: the values
// come from KTAMRO.CFG and the readers' files, and must not steer the terminal.
__attribute__((format(printf, 1, 2))) void say(const char* fmt, ...) {
    char text[2048];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    const std::string safe = escape_controls(std::string_view(text, std::min<size_t>(static_cast<size_t>(n), sizeof text - 1)));
    std::fwrite(safe.data(), 1, safe.size(), stdout);
}

// The reports a stage left, without the note of the key wait that could not happen.
std::string reasons() {
    std::string text = take_stdout_reports() + take_stderr_reports();
    const char* skip = "keyboard input ended\n";
    size_t at = text.find(skip);
    if (at != std::string::npos) text.erase(at, std::strlen(skip));
    while (!text.empty() && text[0] == '\n') text.erase(0, 1);
    return text;
}

void print_indented(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        say("    %s\n", text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void print_file(const char* role, const char* dos_path) {
    DosFileInfo info = dos_file_info(dos_path);
    if (!*dos_path) {
        say("  %-22s (none)\n", role);
        return;
    }
    if (!info.mapped) {
        say("  %-22s %s  (on no mapped drive)\n", role, dos_path);
        return;
    }
    say("  %-22s %s\n  %-22s host %s: %s%s%s\n", role, dos_path, "", info.host.c_str(),
                info.exists ? "exists" : "missing", info.exists ? (info.readable ? ", readable" : ", NOT readable") : "",
                info.writable ? ", writable" : ", NOT writable");
}

bool reads_reader_config(const char* adapter) {
    for (size_t i = 0; i < kReaderCount; ++i)
        if (std::strcmp(kReaders[i].name, adapter) == 0) return kReaders[i].reads_reader_config;
    return false;
}

// A reply path that is another user's link in a sticky, world-writable directory: the run's
// write refuses it, so the run stops there.
bool reply_link_refused(const char* dos_path) {
    std::string target;
    if (!*dos_path || !dos_to_host(dos_path, target)) return false;
    struct stat st;
    bool there = false;
    return walk_links(target, st, there) == LinkWalk::Refused;
}

void after_adapter(const char* adapter, const Reading& reading, void* ok) {
    say("Reader %s:\n", adapter);
    if (reads_reader_config(adapter)) print_file("reader configuration", reading.files.reader_config);
    print_file("message file (read)", reading.files.message);
    print_file("reply file (written)", reading.files.reply);
    if (reply_link_refused(reading.files.reply)) {
        say("The reply file is a symbolic link of another user in a directory that everyone may write: "
            "a run stops there with status 1, and nothing is written\n");
        *static_cast<bool*>(ok) = false;
    }
}

void print_values(const Config& config) {
    DosFileInfo cfg = dos_file_info(config.path);
    // The user's own file is named by its host path already.
    say("KTAMRO.CFG read: %s\n  host %s\n", config.path, config.path[0] == '/' ? config.path : cfg.host.c_str());
    for (std::size_t i = 0; i < kConfigKeyCount; ++i)
        say("  %-22s \"%s\"\n", kConfigKeys[i].key, config_value(config, kConfigKeys[i]));
}

void print_selection(const Config& config) {
    std::string picked;
    for (size_t i = 0; i < kReaderCount; ++i) {
        const char* name = kReaders[i].name;
        if (std::strstr(config.mail_readers_name, name)) picked += picked.empty() ? name : std::string(", ") + name;
    }
    say("Readers selected by \"%s\": %s\n", config.mail_readers_name,
                picked.empty() ? "none, so the default reader (message file from the command line)" : picked.c_str());
}

// The command line the editor step runs, or why it cannot start one.
void print_command(const char* which, const char* cmdline) {
    DosCommand cmd = dos_command(cmdline);
    if (cmd.line.empty()) say("Editor: %s, cannot start: %s\n", which, cmd.error.c_str());
    else say("Editor: %s, run as: %s\n", which, cmd.line.c_str());
}

void print_editor(int argc, char** argv, const Config& config) {
    EditorChoice editor = choose_editor(argc, argv, config);
    switch (editor.kind) {
    case EditorChoice::Kind::None: say("Editor: none is started (fewer than four arguments)\n"); break;
    case EditorChoice::Kind::KtEdit: print_command("ktedit.bat", editor.command); break;
    case EditorChoice::Kind::MailEditor: print_command("[MAIL EDITOR]", editor.command); break;
    case EditorChoice::Kind::NotFound:
        say("Editor: none; the run shows \"Error locating Mail Editor\"\n");
        break;
    }
}

}  // namespace

int run_check(int argc, char** argv) {
    if (is_email_call(argc, argv)) return check_email(argc, argv);
    ScriptDisplay nobody;
    set_display(&nobody);
    RunDirs dirs;
    Config config;
    bool ok = true;
    std::string cwd;
    say("Current directory: %s\n", dos_current_dir(cwd) ? cwd.c_str() : "(on no DOS drive)");
    try {
        config = start_up(argc, argv, dirs);
        if (ccmail_call(argc, argv))
            say("KTAMRO.CFG: not read (the /ccmail switch)\n");
        else
            print_values(config);
    } catch (const RunEnd&) {
        say("KTAMRO.CFG: a run stops here:\n");
        print_indented(reasons());
        ok = false;
    }
    const ReaderEntry* host = ok ? host_entry(config) : nullptr;
    const HandOffHost* hand_off = host ? host->hand_off : nullptr;
    if (ok) print_selection(config);
    if (const Failure refused = ok ? untrusted_editor(argc, argv, host, config) : Failure{}) {
        say("A run stops before the screens with:\n");
        print_indented(refused.text);
        ok = false;
    }
    if (ok && !(hand_off && print_hand_off(*hand_off, config, argc, argv))) {
        try {
            run_adapters(config, dirs.current, dirs.parent, argc, argv, after_adapter, &ok);
        } catch (const RunEnd&) {
            say("A run stops in the reader with:\n");
            print_indented(reasons());
            ok = false;
        }
    }
    if (ok && !hand_off) print_editor(argc, argv, config);
    say("%s\n", ok ? "Result: a run would find its files." : "Result: a run would fail.");
    set_display(nullptr);
    return ok ? 0 : 1;
}
