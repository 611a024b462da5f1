// SPDX-License-Identifier: MIT
// DOS text-mode files over host files: CR dropped and Ctrl-Z ending on read, LF to CR LF on
// write, and replies that replace their old file atomically.
#pragma once
#include <cstddef>
#include <string>

#include <memory>

struct DosFile;
// Closes the file; a file opened for writing and not committed by dos_fclose is discarded:
// its temporary file is removed and the target stays as it was.
struct DosFileCloser {
    void operator()(DosFile* f) const noexcept;
};
// The one owner of an open file, from open to close: no path, a throw included, leaves a
// descriptor or a temporary file behind.
using DosFilePtr = std::unique_ptr<DosFile, DosFileCloser>;

// Opens a file by DOS path. Modes: "r"/"rt" read; "rt+"/"r+" read with update; "w"/"wt"
// write: the data goes to a temporary file beside the target, with no name at all where the
// file system allows (O_TMPFILE), which dos_fclose puts in the target's place. Update and
// write fail for an existing file the user may not write (for root: one without the owner's
// write bit, the DOS read-only attribute). A "b" in the mode ("rb", "wb") reads and writes
// the bytes as they are, with no CR or Ctrl-Z rule. Returns an empty pointer on failure; a
// directory is never opened.
DosFilePtr dos_fopen(const char* dos_path, const char* mode);

// dos_fopen for a host path, which is used as it is (no drive, no case matching).
DosFilePtr host_fopen(const std::string& host_path, const char* mode);

// Reads up to max characters of text into buf (CR bytes dropped, byte 26 ends the text) and
// returns how many were stored. Never writes more than max bytes and adds no terminator.
size_t dos_fread(char* buf, size_t max, DosFile& f);

// Reads the whole text of f that fits buf, less one byte, into buf and terminates it; returns
// the characters stored.
template <size_t N>
size_t dos_fread_text(char (&buf)[N], DosFile& f) {
    size_t n = dos_fread(buf, N - 1, f);
    buf[n] = '\0';
    return n;
}

// True when a read or write on f failed with a system error.
bool dos_ferror(const DosFile& f);

// The descriptor of the open file, for a look at what is open (fstat); the file keeps it.
int dos_fileno(const DosFile& f);

// The length of the open file in bytes as the file system reports it.
long dos_filelength(const DosFile& f);

// Writes s with each line feed turned into CR LF (as it is in a "b" mode). Returns false on a
// write error.
bool dos_fputs(const char* s, DosFile& f);

// Writes the n bytes at s, zero bytes included, with dos_fputs' line-feed rule. Returns false
// on a write error.
bool dos_fwrite(const char* s, size_t n, DosFile& f);

// Closes f. For a file opened for writing: flushes the text and gives it the target's name. A
// new file is linked in (or renamed) without a sync; an existing one is replaced by a rename
// after the text is synced, since it may hold the very text being answered. On any failure
// the temporary file is removed, the old target is left as it was, and the result is false.
// For other files the result is true.
bool dos_fclose(DosFilePtr f);

// True when the DOS path names an existing regular file.
bool dos_file_exists(const char* dos_path);

// What a DOS path names on the host, for reports: its host path, whether it exists as a
// regular file, and whether it can be read and be written (dos_fopen's rule: a link only where
// it would be followed, a regular file the user may write or none, in a directory the user may
// write).
struct DosFileInfo {
    std::string host;
    bool mapped = false;
    bool exists = false;
    bool readable = false;
    bool writable = false;
};
DosFileInfo dos_file_info(const char* dos_path);
