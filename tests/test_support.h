// SPDX-License-Identifier: MIT
// Shared test fixtures: temporary directories, files, and a fresh program for each test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/message.h"
#include "driver/report.h"
#include "driver/reset.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"

namespace test {

// A fresh temporary directory, removed at the end; optionally the current directory meanwhile.
// Throws std::runtime_error when it cannot make or enter a directory: a test must never go on
// somewhere else.
class TempDir {
public:
    // Made in base, /tmp unless a test wants another file system.
    explicit TempDir(const std::string& base = "/tmp") {
        std::string tmpl = base + "/ktamro-test-XXXXXX";
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp in " + base + ": " + std::strerror(errno));
        path_ = tmpl;
    }
    ~TempDir() {
        if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) {
        }
        remove_tree(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
    // Makes dir (relative to the temp dir) the current directory until the end of the test.
    void enter(const std::string& rel = "") {
        char buf[4096];
        if (old_cwd_.empty() && getcwd(buf, sizeof buf)) old_cwd_ = buf;
        std::string dir = rel.empty() ? path_ : path_ + "/" + rel;
        mkdirs(dir);
        if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir + ": " + std::strerror(errno));
    }
    // mkdir -p, without a shell (whose start fails in a current directory that was removed);
    // a directory it cannot make fails the test.
    static void mkdirs(const std::string& dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) ADD_FAILURE() << "mkdir " << dir << ": " << ec.message();
    }

private:
    // Removes a tree a test may have made read-only: unlinking needs the owner's write (and
    // search) permission on each directory, so the owner gets it back first.
    static void remove_tree(const std::string& root) {
        namespace fs = std::filesystem;
        constexpr fs::perms owner = fs::perms::owner_all;
        std::error_code ec;
        fs::permissions(root, owner, fs::perm_options::add, ec);
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), owner, fs::perm_options::add, ec);
            ec.clear();
        }
        fs::remove_all(root, ec);
    }

    std::string path_;
    std::string old_cwd_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) TempDir::mkdirs(path.substr(0, slash));
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes text as a DOS text file: every line feed becomes CR LF.
inline void put_dos(const std::string& path, const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    write_file(path, bytes);
}

inline bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Whether the file system under dir makes files with no name (O_TMPFILE), which the writer
// uses for the text of a reply until it is complete.
inline bool anonymous_files_in(const std::string& dir) {
    int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// The names in a directory, hidden ones included, sorted; empty when it cannot be read.
inline std::vector<std::string> dir_entries(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a case does to a copied example tree before the run.
enum class TreeEdit {
    None,                // the tree as copied
    Remove,              // removes the file path
    MakeReadOnly,        // gives the file path mode 0444
    RemoveStartingWith,  // removes every file in path's folder whose name starts with path's last part
};

// One edit and the path it applies to, relative to the tree's root.
struct TreeChange {
    TreeEdit edit;
    const char* path;
};

// Removes every file in path's folder whose name starts with path's last part, as rm DIR/START*
// does; no such file is an error.
inline std::error_code remove_starting_with(const std::filesystem::path& path) {
    const std::string start = path.filename().string();
    std::error_code ec = std::make_error_code(std::errc::no_such_file_or_directory);
    for (const std::string& name : dir_entries(path.parent_path().string())) {
        if (name.compare(0, start.size(), start) != 0) continue;
        std::filesystem::remove(path.parent_path() / name, ec);
        if (ec) break;
    }
    return ec;
}

// Makes change in the tree at root; fails, as rm and chmod would, when the file is not there.
inline ::testing::AssertionResult change_tree(const std::string& root, const TreeChange& change) {
    const std::string path = root + "/" + change.path;
    std::error_code ec;
    switch (change.edit) {
    case TreeEdit::None:
        break;
    case TreeEdit::Remove:
        if (!std::filesystem::remove(path, ec) && !ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        break;
    case TreeEdit::MakeReadOnly:
        if (chmod(path.c_str(), 0444) != 0) ec = std::error_code(errno, std::generic_category());
        break;
    case TreeEdit::RemoveStartingWith:
        ec = remove_starting_with(path);
        break;
    }
    if (ec) return ::testing::AssertionFailure() << "cannot change " << path << ": " << ec.message();
    return ::testing::AssertionSuccess();
}

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A temporary directory that is drive C: and holds the current directory (cwd, relative to
// it) for the life of the object; the old current directory and drive come back after.
class DriveC {
public:
    explicit DriveC(const std::string& cwd) : env_("KTAMRO_DRIVE_C", dir_.path()) { dir_.enter(cwd); }
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
    EnvVar env_;
};

// A fresh console and keyboard, with keys from a script.
class Program {
public:
    explicit Program(const std::string& keys = "") : display_(keys_from_bytes(keys.data(), keys.size())) {
        reset_for_new_run();
        set_display(&display_);
    }
    ~Program() { set_display(nullptr); }
    ScriptDisplay& display() { return display_; }

private:
    ScriptDisplay display_;
};

// Runs f and returns the status it ends the run with, or -1 when it returns normally.
template <typename F>
int end_status(F&& f) {
    try {
        f();
    } catch (const RunEnd& e) {
        return e.status;
    }
    return -1;
}

// Runs reader(), which returns a Result<Reading>: a failure is reported and ends the run as
// in a run (end_with). into takes what it read, as far as it got. Returns the status as
// end_status does.
template <typename F>
int read_status(F&& reader, Reading& into) {
    return end_status([&] {
        auto r = reader();
        into = r.value;
        if (!r.ok()) end_with(r.failure);
    });
}

// The text of a screen row (columns first..last) as the raw CP437 bytes.
inline std::string row_text(int row, int first = 1, int last = 80);
// A whole screen row without its trailing blanks.
inline std::string screen_row(int row);

}  // namespace test

#include "platform/text_screen.h"

inline std::string test::row_text(int row, int first, int last) {
    std::string s;
    for (int col = first; col <= last; ++col) s += static_cast<char>(text_screen().at(col, row).ch);
    return s;
}

inline std::string test::screen_row(int row) {
    std::string s = row_text(row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}
