// SPDX-License-Identifier: MIT
// What the fuzz targets share: reporting a broken invariant, the scratch drive C: an input's
// files go to, and the checks every adapter's result must pass.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "compose/filerep.h"
#include "core/config.h"
#include "core/message.h"
#include "platform/display.h"

namespace fuzz {

// Reports a broken invariant through the failure handler (or aborts without one).
void fail(const std::string& what);

// Fails with what unless ok.
inline void expect(bool ok, const char* what) {
    if (!ok) fail(what);
}

// Fails with the text make() builds unless ok; the text is only built for a failure.
template <typename F>
void expect_that(bool ok, F&& make) {
    if (!ok) fail(make());
}

// A drive C: of the target's own under the process's scratch directory (tmpfs when there is
// one), holding the folders `dirs` and the current directory `cwd`, with a fresh program
// state and two Enter keys for any key wait. The tree stays from input to input; the files
// written through it are removed at its end. The drive's paths are kept as in a run (read once).
// The current directory and KTAMRO_DRIVE_C are put back at the end, so a test process can
// replay inputs safely.
class Sandbox {
public:
    Sandbox(const char* target, const char* cwd, std::initializer_list<const char*> dirs);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The host path of rel, a path inside the drive.
    std::string host(const char* rel) const { return root_ + "/" + rel; }
    // Writes a file of the drive; it is removed at the end.
    void write(const char* rel, std::string_view bytes);

private:
    ScriptDisplay display_;
    std::vector<std::string> written_;
    std::string root_;
    std::string old_cwd_;
    bool had_env_ = false;
    std::string old_env_;
};

// The names in a host directory, "." and ".." left out.
std::vector<std::string> entries_of(const std::string& dir);

// Checks each body line the formatter yields: W characters, W + 1 only when the quote prefix
// can grow the line (a marker shorter than the prefix), never a line feed or a zero byte; and
// keeps the lines. One instance is reused from input to input.
class CheckingSink : public Sink<BodyLine> {
public:
    // Starts over for a body of width W whose lines may be `most` characters long.
    void reset(int width, int most);
    void put(const BodyLine& line) override;
    size_t count() const { return ends_.size(); }
    std::string_view at(size_t i) const;
    int rows(size_t i) const { return rows_[i]; }

private:
    int width_ = 0;
    int most_ = 0;
    std::string text_;
    std::vector<size_t> ends_;
    std::vector<int> rows_;
};

// The widest body line the formatter may yield for the message's initials and quote string.
int widest_line(const Message& message, int width);

// Every text field of a reading is zero-terminated inside its array; every configuration value
// fits its capacity.
void check_terminated(const Reading& reading);
void check_terminated(const Config& config);

// The text as text mode reads it, its line count and the recipient's initials (at most two);
// then the formatter must take the text (a copy) as the writer would.
void check_text_formats(const Reading& reading);
// What every DOS adapter gives when it returns: the checks above, and the strip prefix made
// of at most two initials and the quote string.
void check_message(const Reading& reading);

// A name as a reader's header gives it: at most `most` characters, no trailing blank.
void expect_name(const char* s, size_t most, const char* name);
// At most `most` characters.
void expect_most(const char* s, size_t most, const char* name);

bool ends_with(std::string_view s, std::string_view end);

}  // namespace fuzz
