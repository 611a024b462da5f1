// SPDX-License-Identifier: MIT
// The shared pieces of the fuzz targets: failure reports, the scratch drive, the checks of
// an adapter's result and of the formatter's lines.
#include "checks.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "driver/reset.h"
#include "platform/dospath.h"
#include "platform/run_end.h"
#include "targets.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// While this is null, a broken invariant ends the process.
FailureHandler failure_handler = nullptr;

// An empty string means that no directory has been made yet. A plain array has no destructor, so
// the path is still readable when the exit handler runs.
char sandbox_root[4096];

void remove_sandbox() {
    // With an error code the removal reports failure without throwing, which matters in an exit
    // handler; the result is ignored.
    std::error_code ec;
    if (sandbox_root[0] != '\0') fs::remove_all(sandbox_root, ec);
}

// One directory per process; tmpfs when there is one, since the writer syncs what it writes.
const char* sandbox() {
    if (sandbox_root[0] == '\0') {
        std::string base = "/tmp";
        if (const char* t = std::getenv("TMPDIR"); t && *t) base = t;
        else if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        std::string tmpl = base + "/ktamro-fuzz-XXXXXX";
        // mkdtemp writes the final name into tmpl itself. The length check keeps one byte of
        // sandbox_root for the terminator, so a path of 4095 characters is the longest that fits.
        if (!mkdtemp(tmpl.data()) || tmpl.size() >= sizeof sandbox_root) {
            std::perror("ktamro fuzz: mkdtemp");
            std::abort();
        }
        std::memcpy(sandbox_root, tmpl.c_str(), tmpl.size() + 1);
        std::atexit(remove_sandbox);
    }
    return sandbox_root;
}

// mkdir -p, once per directory and process.
void make_dirs(const std::string& dir) {
    // The directories have to stay in place until the process ends, since one that is listed here
    // is not made again. A failure to create one is not reported here; it shows when the directory
    // is entered or a file in it is opened.
    static std::vector<std::string> made;
    if (std::find(made.begin(), made.end(), dir) != made.end()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    made.push_back(dir);
}

}  // namespace

void set_failure_handler(FailureHandler handler) { failure_handler = handler; }

// With a handler set this returns to its caller, so code after a failed check must be able to go
// on.
void fail(const std::string& what) {
    if (failure_handler) {
        failure_handler(what.c_str());
        return;
    }
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

Sandbox::Sandbox(const char* target, const char* cwd, std::initializer_list<const char*> dirs)
    : display_(keys_from_bytes("\r\r", 2)) {
    // Each target has its own folder below the directory of the process, so the files of different
    // targets do not mix.
    root_ = std::string(sandbox()) + "/" + target;
    make_dirs(host(cwd));
    for (const char* d : dirs) make_dirs(host(d));

    char buf[4096];
    if (::getcwd(buf, sizeof buf)) old_cwd_ = buf;
    // The value is copied because the setenv below may invalidate the pointer. had_env_ tells a
    // variable that was set but empty from one that was not set, so the destructor can restore
    // either.
    if (const char* env = std::getenv("KTAMRO_DRIVE_C")) {
        had_env_ = true;
        old_env_ = env;
    }
    setenv("KTAMRO_DRIVE_C", root_.c_str(), 1);
    if (::chdir(host(cwd).c_str()) != 0) fail("cannot enter the sandbox");

    // The drive variable and the working directory are in place by now, before the program state
    // is reset and dos_paths_start runs.
    reset_for_new_run();
    set_display(&display_);
    dos_paths_start();
}

Sandbox::~Sandbox() {
    // Within the input, so that no allocation outlives it (libFuzzer counts them for leaks).
    for (const std::string& f : written_) ::unlink(f.c_str());
    dos_paths_reset();
    set_display(nullptr);
    take_stderr_reports();
    take_stdout_reports();
    // When the old directory could not be read, old_cwd_ is empty and the process stays where it
    // is. The empty branch merely takes the result of chdir.
    if (!old_cwd_.empty() && ::chdir(old_cwd_.c_str()) != 0) {
    }
    if (had_env_) setenv("KTAMRO_DRIVE_C", old_env_.c_str(), 1);
    else unsetenv("KTAMRO_DRIVE_C");
}

void Sandbox::write(const char* rel, std::string_view bytes) {
    std::string path = host(rel);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("cannot write " + path);
        return;
    }
    // Noted as soon as the file exists, so the destructor removes it even if the writing stops
    // early.
    written_.push_back(path);
    // A write may take only part of the bytes: if the first of 10 bytes takes 4, the next starts
    // at byte 4 with 6 left. Empty input leaves an empty file.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

// A directory that cannot be opened gives an empty list. The names come in the order of readdir,
// which is not sorted.
std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

// Needed before each text, since put adds to whatever the sink already holds.
void CheckingSink::reset(int width, int most) {
    width_ = width;
    most_ = most;
    text_.clear();
    ends_.clear();
    rows_.clear();
}

// Checks one line and appends it to text_, with its end in ends_, so all lines share one string. A
// line shorter than the width fails as well as one that is too long.
void CheckingSink::put(const BodyLine& line) {
    const char* text = line.text;
    const int rows = line.rows;
    int n = static_cast<int>(std::strlen(text));
    expect(n == line.len, "a body line's length is not its text's");
    expect_that(n >= width_ && n <= most_, [&] {
        return "body line of " + std::to_string(n) + " characters for width " + std::to_string(width_);
    });
    expect(std::memchr(text, '\n', static_cast<size_t>(n)) == nullptr, "line feed inside a body line");
    text_.append(text, static_cast<size_t>(n));
    ends_.push_back(text_.size());
    rows_.push_back(rows);
}

std::string_view CheckingSink::at(size_t i) const {
    size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
}

int widest_line(const Message& message, int width) {
    size_t nlen = std::strlen(message.recipient_initials);
    size_t ilen = nlen < 2 ? nlen : 2;
    // One character more is allowed only when the quote string is empty and there are at most two
    // initials. "NW" with an empty string gives 2 < 3, so 72 for a width of 71; with ">" it is 3 <
    // 3, which is false, so 71.
    return nlen + std::strlen(message.quote_string) < ilen + 1 ? width + 1 : width;
}

// The member must be an array: for a pointer, sizeof would give the size of the pointer and not of
// the buffer.
#define FIELD(value, f) {#f, value.f, sizeof value.f}

void check_terminated(const Reading& reading) {
    struct Field {
        const char* name;
        const char* data;
        size_t size;
    };
    const Message& m = reading.message;
    const MessageFiles& files = reading.files;
    const Field fields[] = {
        FIELD(m, date),          FIELD(m, sender),        FIELD(m, recipient),          FIELD(m, sender_initials),
        FIELD(m, recipient_initials), FIELD(m, quote_string), FIELD(m, text),            FIELD(m, reader_line),
        FIELD(files, message),   FIELD(files, reply),     FIELD(files, reader_config),
    };
    // The search is bounded by the size of the field, so a missing terminator is found without
    // reading past the buffer, as strlen would.
    for (const Field& f : fields)
        expect_that(std::memchr(f.data, '\0', f.size) != nullptr, [&] { return std::string(f.name) + " is not terminated"; });
}

void check_terminated(const Config& config) {
    for (size_t i = 0; i < kConfigKeyCount; ++i) {
        const char* value = config_value(config, kConfigKeys[i]);
        expect_that(std::strlen(value) <= kConfigKeys[i].cap,
                    [&] { return std::string(kConfigKeys[i].key) + " holds more than its capacity"; });
    }
    expect(std::memchr(config.path, '\0', sizeof config.path) != nullptr, "the configuration path is not terminated");
}

#undef FIELD

bool ends_with(std::string_view s, std::string_view end) {
    // The sizes are compared first, because the unsigned subtraction would wrap for a shorter s.
    // An empty end matches every string.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void expect_most(const char* s, size_t most, const char* name) {
    expect_that(std::strlen(s) <= most,
                [&] { return std::string(name) + " holds more than " + std::to_string(most) + " characters"; });
}

void expect_name(const char* s, size_t most, const char* name) {
    expect_most(s, most, name);
    size_t n = std::strlen(s);
    expect_that(n == 0 || s[n - 1] != ' ', [&] { return std::string(name) + " ends with a blank"; });
}

void check_text_formats(const Reading& reading) {
    // This comes first because the checks below use strchr and strlen, which rely on the
    // terminators.
    check_terminated(reading);
    const Message& m = reading.message;
    const char* text = m.text;
    expect(std::strchr(text, '\r') == nullptr, "carriage return in the text");
    expect(std::strchr(text, '\x1A') == nullptr, "Ctrl-Z in the text");
    int feeds = 0;
    for (const char* p = text; *p; ++p) feeds += *p == '\n';
    // No line feed counts as 0 lines and one as 2, so a value of 1 is wrong for any text.
    expect_that(m.lines == (feeds ? feeds + 1 : 0), [&] {
        return "lines " + std::to_string(m.lines) + " for " + std::to_string(feeds) + " line feeds";
    });
    expect_most(m.recipient_initials, 2, "recipient_initials");
    size_t len = std::strlen(text);
    static CheckingSink sink;
    static char work[kTextChars + 1];
    // The formatter changes the text it is given, so it gets a copy and the message stays as it
    // was read. The whole buffer is copied, so m.text must have at least kTextChars + 1 bytes.
    std::memcpy(work, m.text, sizeof work);
    sink.reset(71, widest_line(m, 71));
    format_body(work, 71, m.lines, QuoteRule{m.recipient_initials, m.quote_string}, sink);
    expect(sink.count() <= len, "more body lines than characters");
    expect(std::strlen(work) <= len, "the formatter lengthened the text");
}

void check_message(const Reading& reading) {
    const Message& m = reading.message;
    expect(ends_with(m.sender_initials, m.quote_string), "sender_initials does not end with the quote string");
    // With the quote string ">", "DB>" passes as 3 <= 2 + 1, while "DAB>" has 4 characters and
    // fails.
    expect(std::strlen(m.sender_initials) <= 2 + std::strlen(m.quote_string), "sender_initials holds more than two initials");
    check_text_formats(reading);
}

}  // namespace fuzz
