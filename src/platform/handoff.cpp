// SPDX-License-Identifier: MIT
// The user's editor after K-Tamro: chosen from the configured sources, run on the file (as
// UTF-8 in a UTF-8 locale), and the file's time and bytes put right afterwards.
#include "platform/handoff.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/charset.h"
#include "platform/command.h"
#include "platform/dosfile.h"

namespace {

constexpr const char* kActiveVar = "KTAMRO_ACTIVE";
constexpr size_t kChunk = 4096;  // bytes converted at a time

bool is_executable_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program a shell command line starts: its first word, as a path or found on PATH.
std::string shell_program(const std::string& command) {
    const size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    const std::string word = command.substr(start, command.find_first_of(" \t", start) - start);
    if (word.find('/') != std::string::npos) return is_executable_file(word) ? word : std::string();
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t from = 0; from <= dirs.size();) {
        size_t end = dirs.find(':', from);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > from ? dirs.substr(from, end - from) : ".";
        if (is_executable_file(dir + "/" + word)) return dir + "/" + word;
        from = end + 1;
    }
    return {};
}

// True for this very binary, or any program named ktamro: running it again would loop.
bool is_ktamro(const std::string& program) {
    const size_t slash = program.rfind('/');
    if (program.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "ktamro") == 0) return true;
    struct stat self, other;
    return ::stat("/proc/self/exe", &self) == 0 && ::stat(program.c_str(), &other) == 0 &&
           self.st_dev == other.st_dev && self.st_ino == other.st_ino;
}

UserEditor editor_of(const EditorSource& source) {
    UserEditor editor;
    editor.kind = source.kind;
    if (source.kind == EditorSource::Kind::DosCommand) {
        if (source.text[0] == '\0') return editor;
        const DosCommand cmd = dos_command(source.text);
        // A single program takes the shell's place, as dos_system runs it.
        editor.command = cmd.line.empty() || cmd.pipe ? cmd.line : "exec " + cmd.line;
        if (!cmd.line.empty()) editor.program = dos_program_path(source.text);
        if (editor.command.empty()) editor.command = source.text;  // for the report: it cannot start
    } else {
        const char* value = source.kind == EditorSource::Kind::Command ? source.text : std::getenv(source.text);
        if (value == nullptr || value[strspn(value, " \t")] == '\0') return editor;
        editor.command = value;
        editor.program = shell_program(value);
    }
    editor.label = source.label;
    return editor;
}

// A directory of our own for the editor's copy: mode 700 under TMPDIR (or /tmp).
std::string make_private_dir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/ktamro-XXXXXX";
    return ::mkdtemp(dir.data()) ? dir : std::string();
}

// Removes the directory with the files in it (an editor may leave a backup file there).
void remove_private_dir(const std::string& dir) {
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ::unlink((dir + "/" + e->d_name).c_str());
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
}

// Writes the CP437 file src as UTF-8 to the new file dst.
bool write_utf8_copy(const std::string& src, const std::string& dst) {
    DosFilePtr in = host_fopen(src, "rb");
    DosFilePtr out = in ? host_fopen(dst, "wb") : nullptr;
    if (!out) return false;
    char bytes[kChunk], text[utf8_room(kChunk)];
    bool ok = true;
    while (size_t n = dos_fread(bytes, sizeof bytes, *in)) ok = ok && dos_fwrite(text, cp437_text_to_utf8(bytes, n, text), *out);
    return ok && !dos_ferror(*in) && dos_fclose(std::move(out));
}

// Reads up to n bytes; fewer only at the end of the file.
size_t read_full(char* buf, size_t n, DosFile& f) {
    size_t got = 0;
    while (got < n) {
        const size_t part = dos_fread(buf + got, n - got, f);
        if (part == 0) break;
        got += part;
    }
    return got;
}

// True when the UTF-8 file copy holds exactly the UTF-8 form of the CP437 file src.
bool same_as_copy(const std::string& src, const std::string& copy) {
    DosFilePtr a = host_fopen(src, "rb"), b = host_fopen(copy, "rb");
    if (!a || !b) return false;
    char bytes[kChunk], want[utf8_room(kChunk)], got[utf8_room(kChunk)];
    for (;;) {
        const size_t n = dos_fread(bytes, sizeof bytes, *a);
        const size_t len = cp437_text_to_utf8(bytes, n, want);
        if (read_full(got, len, *b) != len || std::memcmp(want, got, len) != 0) return false;
        if (n == 0) return read_full(got, 1, *b) == 0 && !dos_ferror(*a) && !dos_ferror(*b);
    }
}

// Writes the UTF-8 file copy over dst in CP437, counting what has no CP437 form.
bool write_back(const std::string& copy, const std::string& dst, long& unmapped) {
    DosFilePtr in = host_fopen(copy, "rb");
    DosFilePtr out = in ? host_fopen(dst, "wb") : nullptr;
    if (!out) return false;
    Utf8ToCp437 convert;
    char text[kChunk], bytes[kChunk + 1];
    bool ok = true;
    while (size_t n = dos_fread(text, sizeof text, *in)) ok = ok && dos_fwrite(bytes, convert.feed(text, n, bytes), *out);
    ok = ok && dos_fwrite(bytes, convert.finish(bytes), *out) && !dos_ferror(*in);
    unmapped = convert.unmapped();
    return ok && dos_fclose(std::move(out));
}

// The editor's command line with the file: in place of a DOS command's word that names the
// file, else added as the last word.
std::string editor_line(const UserEditor& editor, const std::string& host_path, const std::string& edit_path) {
    std::string line = editor.command;
    const std::string named = " " + shell_quoted(host_path);
    const size_t at = line.find(named);
    const bool whole_word = at != std::string::npos && (at + named.size() == line.size() || line[at + named.size()] == ' ');
    if (editor.kind == EditorSource::Kind::DosCommand && whole_word)
        return line.replace(at, named.size(), " " + shell_quoted(edit_path));
    return line + " " + shell_quoted(edit_path);
}

// Runs the line with KTAMRO_ACTIVE set for it, so that a K-Tamro it starts does not frame again.
int run_marked(const std::string& line) {
    const char* old = std::getenv(kActiveVar);
    const std::string saved = old ? old : "";
    ::setenv(kActiveVar, "1", 1);
    const int status = shell_system(line);
    if (old) ::setenv(kActiveVar, saved.c_str(), 1);
    else ::unsetenv(kActiveVar);
    return status;
}

bool same_stamp(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.sec == b.sec && a.nsec == b.nsec && a.size == b.size;
}

// The editor on a UTF-8 copy; the file changes only when the copy comes back different.
HandOff hand_off_utf8(const UserEditor& editor, const std::string& host_path, bool exists) {
    HandOff result;
    const std::string dir = make_private_dir();
    const size_t slash = host_path.rfind('/');
    const std::string name = host_path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string copy = dir + "/" + (name.empty() ? "reply.txt" : name);
    if (dir.empty() || (exists && !write_utf8_copy(host_path, copy))) {
        if (!dir.empty()) remove_private_dir(dir);
        result.outcome = HandOff::Outcome::NotStarted;
        return result;
    }
    result.outcome = HandOff::Outcome::Ran;
    result.status = run_marked(editor_line(editor, host_path, copy));
    if (file_stamp(copy).exists && (!exists || !same_as_copy(host_path, copy))) {
        result.write_failed = !write_back(copy, host_path, result.unmapped);
        result.changed = !result.write_failed;
    }
    remove_private_dir(dir);
    return result;
}

}  // namespace

FileStamp file_stamp(const std::string& host_path) {
    FileStamp stamp;
    struct stat st;
    if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.sec = static_cast<long long>(st.st_mtim.tv_sec);
    stamp.nsec = st.st_mtim.tv_nsec;
    stamp.size = static_cast<long long>(st.st_size);
    return stamp;
}

bool stamp_later_than(const std::string& host_path, const FileStamp& before) {
    if (!before.exists) return true;
    const FileStamp now = file_stamp(host_path);
    if (!now.exists) return false;
    if (now.sec > before.sec) return true;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(before.sec + 1);
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, host_path.c_str(), times, 0) == 0;
}

bool restore_stamp(const std::string& host_path, const FileStamp& before) {
    if (!before.exists) return true;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(before.sec);
    times[1].tv_nsec = before.nsec;
    return ::utimensat(AT_FDCWD, host_path.c_str(), times, 0) == 0;
}

UserEditor pick_editor(const EditorSource* sources, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        UserEditor editor = editor_of(sources[i]);
        if (!editor.label.empty() && !(editor.program.size() && is_ktamro(editor.program))) return editor;
    }
    return {};
}

bool started_by_handoff() { return std::getenv(kActiveVar) != nullptr; }

HandOff hand_off(const UserEditor& editor, const std::string& host_path, bool utf8) {
    HandOff result;
    if (editor.label.empty()) return result;
    if (editor.program.empty()) {
        result.outcome = HandOff::Outcome::NotStarted;
        return result;
    }
    const FileStamp before = file_stamp(host_path);
    if (utf8) return hand_off_utf8(editor, host_path, before.exists);
    result.outcome = HandOff::Outcome::Ran;
    result.status = run_marked(editor_line(editor, host_path, host_path));
    result.changed = !same_stamp(before, file_stamp(host_path));
    return result;
}
