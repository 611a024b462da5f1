// SPDX-License-Identifier: MIT
// The reader dispatch table and the editor choice.
#include "driver/dispatch.h"

#include <cstring>
#include <string>

#include "core/state.h"
#include "compose/unframe.h"
#include "core/strbuf.h"
#include "driver/report.h"
#include "readers/bw.h"
#include "readers/mm.h"
#include "readers/mr.h"
#include "readers/slmr_olx.h"
#include "readers/speed.h"
#include "readers/strip.h"

namespace {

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

// SpeedRead looks for SET1.SR beside the current directory, so it gets the path as read.
void run_speed(ReaderCall& call) { speed(call.curr_path); }

void run_slmr(ReaderCall& call) {
    ensure_backslash(call.curr_path);
    slmrolx("SLMR", call.curr_path);
}

void run_olx(ReaderCall& call) {
    ensure_backslash(call.curr_path);
    slmrolx("OLX", call.curr_path);
}

// Blue Wave answers the file named on the command line, else it searches for its newest reply.
void run_bluewave(ReaderCall& call) {
    ensure_backslash(call.curr_path);
    if (call.nargs >= 1) {
        path_copy(kt.work_temp, call.argv[1]);
        bluewave(kt.work_temp);
    } else {
        bluewave(call.curr_path);
    }
}

// MegaReader keeps its files in the work directory; any argument says where they are.
void run_megaread(ReaderCall& call) {
    if (call.nargs >= 1) {
        in_work_directory(kt.work_temp, "refer.txt");
        in_work_directory(kt.work_path, "message.txt");
    }
    mr_reader();
}

// The default reader: the first argument is the message file, the second (or the first again)
// the reply file.
void run_default(ReaderCall& call) {
    const char* first = call.nargs >= 1 ? call.argv[1] : "";
    path_copy(kt.work_temp, first);
    path_copy(kt.work_path, call.nargs >= 2 ? call.argv[2] : first);
    mr_reader();
}

// MultiMail hands its editor one file, the quote file, and reads it back when the editor ends.
const char* multimail_file(const ReaderCall& call) { return call.nargs >= 1 ? call.argv[1] : ""; }

// A K-Tamro frame in the message (a framed reply in a QWK echo) is taken apart, so that the
// reply has one frame.
void run_multimail(ReaderCall& call) {
    multimail(multimail_file(call));
    std::string text;
    unframe_text(kt.msg_text, Charset::Cp437, text);
    str_copy_n(kt.msg_text, text.data(), text.size());
    kt.max_lines = count_lines(kt.msg_text);
}

bool multimail_frames(const char* file) { return mm_file_quote_head(file) != MmQuoteHead::None; }

const EditorSource kMultiMailEditors[] = {
    {EditorSource::Kind::DosCommand, kt.MailEditor, "[MAIL EDITOR]"},
    {EditorSource::Kind::Environment, "VISUAL", "VISUAL"},
    {EditorSource::Kind::Environment, "EDITOR", "EDITOR"},
};
const HandOffHost kMultiMail{multimail_file, multimail_frames, kMultiMailEditors,
                             sizeof kMultiMailEditors / sizeof kMultiMailEditors[0]};
// MultiMail reads its file back as it is: line feeds, and no blank at a line's end.
constexpr ReplyForm kLinuxForm{ReplyForm::LineEnd::Lf, false, true};

}  // namespace

const ReaderEntry kReaders[] = {
    {"SPEED", run_speed, false},
    {"SLMR", run_slmr, true},
    {"OLX", run_olx, true},
    {"BLUE WAVE", run_bluewave, false},
    {"MEGAREAD", run_megaread, false},
    {"MULTIMAIL", run_multimail, false, kLinuxForm, &kMultiMail},
};
const std::size_t kReaderCount = sizeof kReaders / sizeof kReaders[0];

const ReaderEntry* host_entry() {
    const ReaderEntry* host = nullptr;
    for (const ReaderEntry& reader : kReaders)
        if (contains(kt.mailreaders_name, reader.name)) host = &reader;
    return host;
}

namespace {

void run_readers(char (&curr_path)[80], int argc, const char* const* argv, AdapterHook hook, void* ctx) {
    ReaderCall call{curr_path, argc - 1, argv};
    bool found = false;
    for (const ReaderEntry& reader : kReaders) {
        if (!contains(kt.mailreaders_name, reader.name)) continue;
        reader.run(call);
        found = true;
        if (hook) hook(reader.name, ctx);
    }
    if (!found) {
        run_default(call);
        if (hook) hook("default", ctx);
    }
}

}  // namespace

void run_adapters(char (&curr_path)[80], int argc, const char* const* argv, AdapterHook hook, void* ctx) {
    reporting_paths([&] { run_readers(curr_path, argc, argv, hook, ctx); });
}

EditorChoice choose_editor(int argc, const char* const* argv) {
    if (argc - 1 < 4) return {};
    const char* choice = argv[3];
    if (std::strcmp(choice, "/e") == 0) return {EditorChoice::Kind::KtEdit, "ktedit.bat"};
    if (contains(choice, kt.mailreaders_name)) return {EditorChoice::Kind::MailEditor, kt.MailEditor};
    return {EditorChoice::Kind::NotFound, ""};
}
