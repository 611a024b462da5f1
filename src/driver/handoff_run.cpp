// SPDX-License-Identifier: MIT
// The hand-off hosts' steps around the screens: pass-through before them, the user's editor
// and the file's time after the reply.
#include "driver/handoff_run.h"

#include <cstdio>

#include "platform/charset.h"
#include "platform/dospath.h"
#include "platform/run_end.h"

namespace {

// The host path of the host's file; false when the command line names none or it is on no drive.
bool host_file(const HandOffHost& host, int argc, const char* const* argv, std::string& file) {
    const char* named = host.file(argc - 1, argv);
    return named[0] != '\0' && dos_to_host(named, file);
}

bool passes_through(const HandOffHost& host, int argc, const char* const* argv) {
    return started_by_handoff() || !host.frames(host.file(argc - 1, argv));
}

// The host's editor, [MAIL EDITOR] taken from mail_editor.
UserEditor host_editor(const HandOffHost& host, const char* mail_editor) {
    constexpr std::size_t kMostSources = 8;
    EditorSource sources[kMostSources];
    const std::size_t count = host.editor_count < kMostSources ? host.editor_count : kMostSources;
    for (std::size_t i = 0; i < count; ++i) {
        sources[i] = host.editors[i];
        if (!sources[i].text) sources[i].text = mail_editor;
    }
    return pick_editor(sources, count);
}

// The editor on the file; a notice for what the user should know. True when the file changed.
bool edit(const HandOffHost& host, const char* mail_editor, const std::string& file, bool framed) {
    const UserEditor editor = host_editor(host, mail_editor);
    const HandOff done = hand_off(editor, file, locale_is_utf8());
    if (done.outcome == HandOff::Outcome::NotStarted)
        report_notice("The editor could not be started: %s\n", editor.command.c_str());
    else if (done.outcome == HandOff::Outcome::NoEditor && !framed)
        report_notice("No editor is set ([MAIL EDITOR], VISUAL or EDITOR); %s is as it was\n", file.c_str());
    if (done.write_failed) report_notice("Error writing %s: the edited text was not put back\n", file.c_str());
    if (done.unmapped > 0)
        report_notice("%ld character%s with no CP437 form written as ?\n", done.unmapped, done.unmapped == 1 ? "" : "s");
    return done.changed;
}

}  // namespace

bool hand_off_unframed(const HandOffHost& host, const Config& config, int argc, const char* const* argv,
                       HandOffRun& run) {
    if (!host_file(host, argc, argv, run.file)) return false;
    run.host = &host;
    run.mail_editor = config.mail_editor;
    run.start = file_stamp(run.file);
    if (!passes_through(host, argc, argv)) return false;
    // The file is left as it was unless the editor changed it.
    if (edit(host, run.mail_editor.c_str(), run.file, false)) stamp_later_than(run.file, run.start);
    return true;
}

void hand_off_reply(const HandOffRun& run) {
    edit(*run.host, run.mail_editor.c_str(), run.file, true);
    stamp_later_than(run.file, run.start);
}

bool print_hand_off(const HandOffHost& host, const Config& config, int argc, const char* const* argv) {
    std::string file;
    const bool through = host_file(host, argc, argv, file) && passes_through(host, argc, argv);
    if (through)
        print_escaped(stdout, "File %s: %s; it goes to the editor with no screen\n", file.c_str(),
                    started_by_handoff() ? "started by K-Tamro's own editor step"
                                         : "missing, or it begins with no header this reader knows");
    const UserEditor editor = host_editor(host, config.mail_editor);
    if (editor.label.empty())
        print_escaped(stdout, "Editor: none is set, so none is started\n");
    else
        print_escaped(stdout, "Editor: %s, run as: %s FILE%s%s\n", editor.label.c_str(), editor.command.c_str(),
                    editor.program.empty() ? " (its program is NOT found)" : "",
                    locale_is_utf8() ? "; it gets the file in UTF-8" : "");
    return through;
}
