// SPDX-License-Identifier: MIT
// The reader dispatch table and the editor choice.
#include "driver/dispatch.h"

#include <cstring>
#include <string>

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

// The work directory, a backslash unless it ends with one, and the file name.
void in_work_directory(char (&dst)[80], const char* work_directory, const char* name) {
    path_copy(dst, work_directory);
    ensure_backslash(dst);
    path_cat(dst, name);
}

// SpeedRead looks for SET1.SR beside the current directory, so it gets the path as read.
Result<Reading> run_speed(ReaderCall& call) { return speed(call.curr_path, call.config.quote_string); }

// SLMR and OLX read the same configuration file and files.
Result<Reading> run_slmr_olx(ReaderCall& call) {
    ensure_backslash(call.curr_path);
    return slmrolx(call.curr_path, call.config.configuration_file, call.config.quote_string);
}

// Blue Wave answers the file named on the command line, else it searches for its newest reply.
Result<Reading> run_bluewave(ReaderCall& call) {
    ensure_backslash(call.curr_path);
    return bluewave(call.nargs >= 1 ? call.argv[1] : "", call.parent);
}

// MegaReader keeps its files in the work directory; any argument says where they are.
Result<Reading> run_megaread(ReaderCall& call) {
    char message_file[80] = {};
    char reply_file[80] = {};
    if (call.nargs >= 1) {
        in_work_directory(message_file, call.config.work_directory, "refer.txt");
        in_work_directory(reply_file, call.config.work_directory, "message.txt");
    } else {
        // Without an argument MegaReader names no file: the open of "" fails.
        path_copy(reply_file, call.parent);
    }
    return mr_reader(message_file, reply_file, true, call.config.quote_string);
}

// The default reader: the first argument is the message file, the second (or the first again)
// the reply file.
Result<Reading> run_default(ReaderCall& call) {
    const char* first = call.nargs >= 1 ? call.argv[1] : "";
    char message_file[80] = {};
    char reply_file[80] = {};
    path_copy(message_file, first);
    path_copy(reply_file, call.nargs >= 2 ? call.argv[2] : first);
    return mr_reader(message_file, reply_file, false, call.config.quote_string);
}

// MultiMail hands its editor one file, the quote file, and reads it back when the editor ends.
const char* multimail_file(int nargs, const char* const* argv) { return nargs >= 1 ? argv[1] : ""; }

// A K-Tamro frame in the message (a framed reply in a QWK echo) is taken apart, so that the
// reply has one frame.
Result<Reading> run_multimail(ReaderCall& call) {
    Result<Reading> r = multimail(multimail_file(call.nargs, call.argv));
    if (!r.ok()) return r;
    Message& message = r.value.message;
    std::string text;
    unframe_text(message.text, Charset::Cp437, text);
    str_copy_n(message.text, text.data(), text.size());
    message.lines = count_lines(message.text);
    return r;
}

bool multimail_frames(const char* file) { return mm_file_quote_head(file) != MmQuoteHead::None; }

const EditorSource kMultiMailEditors[] = {
    {EditorSource::Kind::DosCommand, nullptr, "[MAIL EDITOR]"},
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
    {"SLMR", run_slmr_olx, true},
    {"OLX", run_slmr_olx, true},
    {"BLUE WAVE", run_bluewave, false},
    {"MEGAREAD", run_megaread, false},
    {"MULTIMAIL", run_multimail, false, kLinuxForm, &kMultiMail},
};
const std::size_t kReaderCount = sizeof kReaders / sizeof kReaders[0];

const ReaderEntry* host_entry(const Config& config) {
    const ReaderEntry* host = nullptr;
    for (const ReaderEntry& reader : kReaders)
        if (contains(config.mail_readers_name, reader.name)) host = &reader;
    return host;
}

namespace {

// One reader's reading; its failure is reported and ends the run, else the hook sees it.
Result<Reading> read_or_end(Result<Reading> (*run)(ReaderCall&), const char* name, ReaderCall& call, AdapterHook hook,
                            void* ctx) {
    Result<Reading> r = run(call);
    if (!r.ok()) end_with(r.failure);
    if (hook) hook(name, r.value, ctx);
    return r;
}

// Every reader the configuration names runs, in the table's order; the last one's reading is
// the run's (none named: the default reader's). That one is returned as it was made: a Reading
// is 6 KB, and each copy of it costs a run more than half a percent.
Result<Reading> run_readers(ReaderCall& call, AdapterHook hook, void* ctx) {
    const ReaderEntry* last = nullptr;
    for (const ReaderEntry& reader : kReaders)
        if (contains(call.config.mail_readers_name, reader.name)) last = &reader;
    if (!last) return read_or_end(run_default, "default", call, hook, ctx);
    for (const ReaderEntry* reader = kReaders; reader != last; ++reader)
        if (contains(call.config.mail_readers_name, reader->name))
            read_or_end(reader->run, reader->name, call, hook, ctx);
    return read_or_end(last->run, last->name, call, hook, ctx);
}

}  // namespace

Reading run_adapters(const Config& config, char (&curr_path)[80], const char* parent, int argc,
                     const char* const* argv, AdapterHook hook, void* ctx) {
    ReaderCall call{config, curr_path, parent, argc - 1, argv};
    return reporting_paths([&] { return run_readers(call, hook, ctx); }).value;
}

EditorChoice choose_editor(int argc, const char* const* argv, const Config& config) {
    if (argc - 1 < 4) return {};
    const char* choice = argv[3];
    if (std::strcmp(choice, "/e") == 0) return {EditorChoice::Kind::KtEdit, "ktedit.bat"};
    if (contains(choice, config.mail_readers_name)) return {EditorChoice::Kind::MailEditor, config.mail_editor};
    return {EditorChoice::Kind::NotFound, ""};
}
