// SPDX-License-Identifier: MIT
// Entry functions of the fuzz targets: each runs one parser of outside input on the bytes of
// one input, in a sandbox drive, and checks what must hold afterwards. The libFuzzer main in
// fuzz_main.cpp and the regression replay test call the same functions.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Runs one input. Ending the run (RunEnd) is a normal outcome; a broken invariant is reported
// through the failure handler.
using Entry = void (*)(const uint8_t* data, size_t size);

// KTAMRO.CFG, the whole input, read by the configuration loader.
void run_config(const uint8_t* data, size_t size);
// The message file of the default reader or of MegaReader: byte 0 bit 0 chooses MegaReader,
// bits 1-2 the length of the quote string taken from the next bytes; the rest is the file.
void run_mr(const uint8_t* data, size_t size);
// The SLMR reader: its configuration file, 0xFF, the quoted file QUOTE.TXT, 0xFF, the reply
// file REPLY.TXT. A missing part is a missing file, and so is an empty quoted file.
void run_slmr(const uint8_t* data, size_t size);
// SpeedRead: $REPLY.SR, 0xFF, SET1.SR, 0xFF, names of files already in SR$REPLY (one a line).
void run_speed(const uint8_t* data, size_t size);
// Blue Wave: byte 0 bit 0 chooses the search (else the file named on the command line),
// the other bits the extension of the file; the rest is the file.
void run_bw(const uint8_t* data, size_t size);
// MultiMail: the whole input is the quote file MultiMail hands its editor.
void run_mm(const uint8_t* data, size_t size);
// The body formatter and the reply writer: byte 0 the frame style, byte 1 the shadow style,
// byte 2 the lengths of the recipient's initials (bits 0-2) and the quote string (bits 4-6)
// and in bit 7 whether MultiMail's form is made too, byte 3 flags (bit 0: Blue Wave header;
// bit 1: an old reply file is there), then the initials, the quote string and the text. The
// reply is made in memory; one input in 64, by a hash of it, also writes the reply file.
void run_writer(const uint8_t* data, size_t size);
// The key decoder: byte 0 says where the input pauses (after terminal byte i when bit i % 8
// is set and a sequence waits), the rest are the terminal's bytes.
void run_keys(const uint8_t* data, size_t size);
// The editor's command line, up to a zero byte, mapped to the /bin/sh command line on a drive
// C: with programs on PATH and on the drive.
void run_cmdline(const uint8_t* data, size_t size);
// An e-mail draft, read and written back as the framed reply: byte 0 the frame style, byte 1
// the shadow style, byte 2 bits 0-1 the charset (0 CP437, 1 and 3 UTF-8, 2 8-bit) and, for
// 8-bit, bits 2-3 the one the names are decoded into (ISO-8859-1, ISO-8859-15, KOI8-R,
// ASCII); the rest is the draft. Its encoded words are decoded on their own too.
void run_email(const uint8_t* data, size_t size);
// The un-framer: byte 0 the charset (mod 3: CP437, UTF-8, another 8-bit one), byte 1 the frame style (mod 6)
// and shadow style (/ 6, mod 5) the text is framed with for the round trip; the rest is text.
void run_unframe(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // fuzzer fuzz_<name>, regressions in fuzz/regressions/<name>/
    Entry entry;
};
extern const Target kTargets[];
extern const size_t kTargetCount;

// Receives the description of a broken invariant. Without a handler the description goes to
// standard error and the process aborts, which is what libFuzzer needs to keep the input.
using FailureHandler = void (*)(const char* what);
void set_failure_handler(FailureHandler handler);

}  // namespace fuzz
