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

#include "core/state.h"
#include "driver/reset.h"
#include "platform/dospath.h"
#include "platform/run_end.h"
#include "targets.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

FailureHandler failure_handler = nullptr;

char sandbox_root[4096];

void remove_sandbox() {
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
    static std::vector<std::string> made;
    if (std::find(made.begin(), made.end(), dir) != made.end()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    made.push_back(dir);
}

}  // namespace

void set_failure_handler(FailureHandler handler) { failure_handler = handler; }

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
    root_ = std::string(sandbox()) + "/" + target;
    make_dirs(host(cwd));
    for (const char* d : dirs) make_dirs(host(d));

    char buf[4096];
    if (::getcwd(buf, sizeof buf)) old_cwd_ = buf;
    if (const char* env = std::getenv("KTAMRO_DRIVE_C")) {
        had_env_ = true;
        old_env_ = env;
    }
    setenv("KTAMRO_DRIVE_C", root_.c_str(), 1);
    if (::chdir(host(cwd).c_str()) != 0) fail("cannot enter the sandbox");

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
    written_.push_back(path);
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

std::vector<std::string> entries_of(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

void CheckingSink::reset(int width, int most) {
    width_ = width;
    most_ = most;
    text_.clear();
    ends_.clear();
    rows_.clear();
}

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

int widest_line(int width) {
    size_t nlen = std::strlen(kt.tinitials);
    size_t ilen = nlen < 2 ? nlen : 2;
    return nlen + std::strlen(kt.qstring) < ilen + 1 ? width + 1 : width;
}

#define KT_FIELD(f) {#f, kt.f, sizeof kt.f}

void check_terminated() {
    struct Field {
        const char* name;
        const char* data;
        size_t size;
    };
    const Field fields[] = {
        KT_FIELD(mailreaders_name), KT_FIELD(work_directory), KT_FIELD(MailEditor),
        KT_FIELD(config_file),    KT_FIELD(qstring),
        KT_FIELD(shade),     KT_FIELD(work_temp),      KT_FIELD(work_path),
        KT_FIELD(reply),     KT_FIELD(mrconfig),         KT_FIELD(original),       KT_FIELD(msg_date),
        KT_FIELD(addressor), KT_FIELD(addressee),        KT_FIELD(finitials),      KT_FIELD(tinitials),
        KT_FIELD(msg_text),  KT_FIELD(tempbuff),         KT_FIELD(buffer),         KT_FIELD(msg_buff),
        KT_FIELD(mail_buff), KT_FIELD(mrbuff),
    };
    for (const Field& f : fields)
        expect_that(std::memchr(f.data, '\0', f.size) != nullptr, [&] { return std::string(f.name) + " is not terminated"; });
}

#undef KT_FIELD

bool ends_with(std::string_view s, std::string_view end) {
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

void check_text_formats() {
    check_terminated();
    const char* text = kt.msg_text;
    expect(std::strchr(text, '\r') == nullptr, "carriage return in msg_text");
    expect(std::strchr(text, '\x1A') == nullptr, "Ctrl-Z in msg_text");
    int feeds = 0;
    for (const char* p = text; *p; ++p) feeds += *p == '\n';
    expect_that(kt.max_lines == (feeds ? feeds + 1 : 0), [&] {
        return "max_lines " + std::to_string(kt.max_lines) + " for " + std::to_string(feeds) + " line feeds";
    });
    expect_most(kt.tinitials, 2, "tinitials");
    size_t len = std::strlen(text);
    static CheckingSink sink;
    sink.reset(71, widest_line(71));
    format_body(kt.msg_text, 71, kt.max_lines, QuoteRule{kt.tinitials, kt.qstring}, sink);
    expect(sink.count() <= len, "more body lines than characters");
    expect(std::strlen(kt.msg_text) <= len, "the formatter lengthened the text");
    check_terminated();
}

void check_message() {
    expect(ends_with(kt.finitials, kt.qstring), "finitials does not end with qstring");
    expect(std::strlen(kt.finitials) <= 2 + std::strlen(kt.qstring), "finitials holds more than two initials");
    check_text_formats();
}

}  // namespace fuzz
