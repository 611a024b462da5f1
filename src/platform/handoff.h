// SPDX-License-Identifier: MIT
// The hand-off of a file to the user's own editor, for the hosts whose users type their
// answer after K-Tamro: which editor (never K-Tamro itself), the CP437 / UTF-8 round trip,
// and the file's modification time.
#pragma once
#include <cstddef>
#include <string>

// A file's modification time and size as the host records them.
struct FileStamp {
    bool exists = false;
    long long sec = 0;
    long nsec = 0;
    long long size = 0;
};

// The stamp of the file at host_path; exists is false when there is no regular file there.
FileStamp file_stamp(const std::string& host_path);

// Moves the modification time of the file at host_path to at least one whole second after
// `before`, for hosts that compare whole seconds to see whether a file was edited. Nothing is
// done when the time is later already, or when `before` found no file. Returns false when the
// time could not be set.
bool stamp_later_than(const std::string& host_path, const FileStamp& before);

// Puts the modification time of the file at host_path back to the one in `before`, for a file
// that holds again exactly what it held then. Nothing is done when `before` found no file.
// Returns false when the time could not be set.
bool restore_stamp(const std::string& host_path, const FileStamp& before);

// A place an editor may come from.
struct EditorSource {
    enum class Kind {
        DosCommand,   // text is a DOS command line (KTAMRO.CFG's [MAIL EDITOR]), "" for none
        Environment,  // text names an environment variable holding a /bin/sh command line
        Command,      // text is itself a /bin/sh command line ("vi")
    };
    Kind kind;
    const char* text;
    const char* label;  // how reports name it: "[MAIL EDITOR]", "VISUAL", ...
};

// The editor a hand-off starts.
struct UserEditor {
    EditorSource::Kind kind = EditorSource::Kind::Environment;
    std::string label;    // the source it came from; empty when none is set
    std::string command;  // the /bin/sh command line, without the file
    std::string program;  // the host path of its program; empty when it is not found
};

// The first of the count sources that is set and does not start K-Tamro itself (this very
// binary, or a program named ktamro). An empty label when there is none.
UserEditor pick_editor(const EditorSource* sources, size_t count);

// True when this run was started by a hand-off: KTAMRO_ACTIVE is set in the environment.
bool started_by_handoff();

// What a hand-off did.
struct HandOff {
    enum class Outcome {
        NoEditor,    // no editor is set; the file was not touched
        NotStarted,  // the editor's program was not found, or its file could not be prepared
        Ran,         // the editor ran; status holds its exit status (-1: it did not exit)
    };
    Outcome outcome = Outcome::NoEditor;
    int status = 0;
    bool changed = false;      // the file is not what it was before the editor
    long unmapped = 0;         // characters the round trip wrote back as '?'
    bool write_failed = false;  // the edited text could not be put back; the file is as before
};

// Runs the editor on the file at host_path, which need not exist yet (a new letter), and waits.
// A DOS command line gets the path in place of a word that names the file, else as its last
// word; a shell command line gets it as its last word. The editor runs with KTAMRO_ACTIVE=1,
// the terminal handed back to the user. With utf8, the editor gets the file as UTF-8 in a
// private temporary directory, and what it saves goes back over the file in CP437 (atomically,
// keeping the file's mode) only when it differs; the directory is removed. Otherwise the editor
// gets the file itself.
HandOff hand_off(const UserEditor& editor, const std::string& host_path, bool utf8);
