// SPDX-License-Identifier: MIT
// DOS paths on the host: drive roots from KTAMRO_DRIVE_<letter>, the current directory as a
// DOS path, and case-insensitive resolution of each component.
#pragma once
#include <string>

// From the run's start on, the drive variables and the current directory are read once, at
// the first call below that needs them, and kept: nothing in a run changes them.
void dos_paths_start();
// Forgets them and keeps nothing more: each call then reads them afresh, as outside a run
// (tests that change the environment or the current directory between calls).
void dos_paths_reset();

// Keeps them for its own life: one run, however it ends.
class DosPathsForRun {
public:
    DosPathsForRun() { dos_paths_start(); }
    ~DosPathsForRun() { dos_paths_reset(); }
    DosPathsForRun(const DosPathsForRun&) = delete;
    DosPathsForRun& operator=(const DosPathsForRun&) = delete;
};

// The host directory that is the root of a drive letter (A..Z), or "" when none is mapped.
// Drive C: is "/" unless KTAMRO_DRIVE_C says otherwise.
std::string drive_root(char letter);

// The host's current directory as a DOS path ("C:\" or "C:\MAIL\WORK"), under the drive
// whose root contains it (longest match). Returns false when no drive contains it.
bool dos_current_dir(std::string& out);

// Maps a DOS path to a host path. Backslash and slash separate; "." and ".." are resolved
// and never climb above the drive root; a relative path counts from the current directory.
// Each existing component is matched case-insensitively; a missing one is used as written.
// Returns false when the path names no mapped drive.
bool dos_to_host(const char* dos_path, std::string& host);

// host as the system calls are best given it: in a run, a path inside the current directory
// counts from it ("." for the directory itself), so the kernel walks fewer components;
// otherwise host itself. The result points into host (a terminated host path).
const char* dos_near_path(const char* host);
inline const char* dos_near_path(const std::string& host) { return dos_near_path(host.c_str()); }

// The current directory as a DOS path into buf (capacity cap, terminator included). A path
// that does not fit, or a directory on no drive, ends the run with status 1 and a clear
// message on standard error.
void dos_getcwd(char* buf, std::size_t cap);
