// Ending the run: one exception type caught in main, and the error reports kept for stderr.
#pragma once
#include <string>

// Thrown by end_run; main catches it, restores the terminal and returns the status.
struct RunEnd {
    int status;
};

[[noreturn]] void end_run(int status);

// Writes a report on the console (cprintf) and keeps a copy for standard error, which main
// prints after the terminal is restored.
void report(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Keeps a text for standard output (not the console), printed after the terminal is restored.
void report_stdout(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Keeps a text for standard error only.
void report_stderr(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The kept texts, emptied by the call.
std::string take_stderr_reports();
std::string take_stdout_reports();
