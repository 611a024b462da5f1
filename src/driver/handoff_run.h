// SPDX-License-Identifier: MIT
// The run of a host that hands its file on to the user's editor (MultiMail): the step before
// the screens, and the step after the reply.
#pragma once
#include <string>

#include "driver/dispatch.h"
#include "platform/handoff.h"

// What the run keeps between the two steps.
struct HandOffRun {
    const HandOffHost* host = nullptr;
    std::string mail_editor;  // KTAMRO.CFG's [MAIL EDITOR]
    std::string file;  // the host path of the file
    FileStamp start;   // its time when the run began
};

// Before the screens: notes the file of the command line and its time. When there is nothing
// to frame (no such file yet, a file with no header the host knows, or a run started by
// K-Tamro's own hand-off), the file goes straight to the user's editor, with no screen, and
// the result is true: the run then ends with status 0. A file the command line does not name,
// or one on no drive, is left to the reader, which reports it.
bool hand_off_unframed(const HandOffHost& host, const Config& config, int argc, const char* const* argv,
                       HandOffRun& run);

// After the reply is in place: the user's editor on it, then the file's time moved to at least
// a second after the start, so that the host sees the letter edited. Notices (no editor could
// be started, characters written as '?') are kept for standard error.
void hand_off_reply(const HandOffRun& run);

// For --check: prints whether a run would frame the file or pass it through, and the editor it
// would start. Returns true when the file would pass through: the reader is then not asked.
bool print_hand_off(const HandOffHost& host, const Config& config, int argc, const char* const* argv);
