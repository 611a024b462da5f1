// Ending the run and keeping its reports until the terminal is restored.
#include "platform/run_end.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/console.h"

namespace {

std::string err_log;
std::string out_log;

__attribute__((format(printf, 1, 0))) std::string vformat(const char* fmt, va_list ap) {
    char buf[1024];
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    if (n < 0) return {};
    return std::string(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Console reports end their lines with "\r\n"; standard error wants plain line feeds.
void keep_for_stderr(const std::string& text) {
    for (char c : text)
        if (c != '\r') err_log += c;
}

}  // namespace

void end_run(int status) { throw RunEnd{status}; }

void report(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    cputs(text.c_str());
    keep_for_stderr(text);
}

void report_stdout(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    out_log += vformat(fmt, ap);
    va_end(ap);
}

void report_stderr(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    keep_for_stderr(vformat(fmt, ap));
    va_end(ap);
}

std::string take_stderr_reports() { return std::exchange(err_log, {}); }
std::string take_stdout_reports() { return std::exchange(out_log, {}); }
