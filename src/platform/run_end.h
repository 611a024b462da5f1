// SPDX-License-Identifier: MIT
// Ending the run: one exception type caught in main, and the error reports kept for stderr.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// Thrown by end_run; main catches it, restores the terminal and returns the status.
struct RunEnd {
    int status;
};

[[noreturn]] void end_run(int status);

// Writes a report on the console (cprintf) and keeps a copy for standard error, which main
// prints after the terminal is restored. The kept reports, on standard error and standard
// output, have their control characters escaped (escape_controls).
void report(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Keeps a text for standard output (not the console), printed after the terminal is restored.
void report_stdout(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Keeps a text for standard error only.
void report_stderr(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Keeps a notice for standard error, as report_stderr does: what the user should know of a run
// that went on (characters written as ?, an editor that did not start). take_notice_kept()
// tells that one was kept since the last call, so that the end of the run can hold it on the
// terminal before the host's screen comes back over it.
void report_notice(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
bool take_notice_kept();

// The kept texts, emptied by the call.
std::string take_stderr_reports();
std::string take_stdout_reports();

// text with every control character but the line feed written as \xNN: C0 and DEL, and C1
// raw or in UTF-8 (\xc2\x9b), so that a file name in a report cannot move the cursor or send
// an escape sequence to the terminal. Other bytes, UTF-8 and code page 437 text, stay as they are.
std::string escape_controls(std::string_view text);

// printf to stream right away, the whole text passed through escape_controls: for the lines
// that name a file, a mail's sender or an environment variable's value.
void print_escaped(std::FILE* stream, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
