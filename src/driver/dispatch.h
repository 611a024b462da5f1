// SPDX-License-Identifier: MIT
// The readers K-Tamro serves, in one table that the run, --check and --help all read, and the
// choice of the editor that the run and --check share.
#pragma once
#include <cstddef>

#include "compose/filerep.h"
#include "core/config.h"
#include "core/failure.h"
#include "core/message.h"
#include "platform/handoff.h"

// What an adapter is handed: the configuration, the current directory (each entry adds a
// backslash or not, as its reader wants), the directory that holds it, and the command line.
struct ReaderCall {
    const Config& config;
    char (&curr_path)[80];
    const char* parent;        // the directory that holds the current one
    int nargs;                 // arguments after the program name
    const char* const* argv;   // argv[1] is the first argument
};

// A host whose user types the answer in their own editor after K-Tamro: the one file it
// hands over is framed in place (or passed through unframed), then edited.
struct HandOffHost {
    const char* (*file)(int nargs, const char* const* argv);  // the file the command line names
    bool (*frames)(const char* file);             // false: no screens, straight to the editor
    const EditorSource* editors;                  // where the user's editor comes from, in order;
                                                  // a DosCommand of text nullptr is [MAIL EDITOR]
    std::size_t editor_count;
};

// One reader: the name that selects it, the adapter with its path rule, what --check shows,
// how it takes its reply, and what follows the reply.
struct ReaderEntry {
    const char* name;           // a plain substring of [MAIL READERS NAME]
    Result<Reading> (*run)(ReaderCall& call);  // the message and its files, or what went wrong
    bool reads_reader_config;   // --check also shows the reader's own configuration file
    ReplyForm form{};           // line ends and blanks of its reply
    const HandOffHost* hand_off = nullptr;  // nullptr: the editor step of the command line
};

// The readers in the order they run; every one whose name occurs in the reader name runs.
extern const ReaderEntry kReaders[];
extern const std::size_t kReaderCount;

// The entry whose values the writer uses: the last one whose name occurs in the reader name
// of config; nullptr when the default reader runs.
const ReaderEntry* host_entry(const Config& config);

// Called after each adapter has run, with its entry's name ("default" for the default reader)
// and what it read.
using AdapterHook = void (*)(const char* adapter, const Reading& reading, void* ctx);

// Runs every reader of kReaders whose name occurs in the reader name of config, in order, or
// the default reader (message file and reply file from the command line) when none does, and
// returns what the last one read. A reader's failure (a path too long too) is reported and
// ends the run.
Reading run_adapters(const Config& config, char (&curr_path)[80], const char* parent, int argc,
                     const char* const* argv, AdapterHook hook = nullptr, void* ctx = nullptr);

// The editor a run starts after the reply is written.
struct EditorChoice {
    enum class Kind {
        None,        // fewer than four arguments: nothing is started
        KtEdit,      // the third argument is "/e": the user's ktedit.bat
        MailEditor,  // the third argument contains the reader name: the [MAIL EDITOR] command line
        NotFound,    // neither: the run reports "Error locating Mail Editor"
    };
    Kind kind = Kind::None;
    const char* command = "";  // the command line for KtEdit and MailEditor
};

// Chooses the editor for the command line (argv[1..argc-1]) and the configuration.
EditorChoice choose_editor(int argc, const char* const* argv, const Config& config);
