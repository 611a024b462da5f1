// SPDX-License-Identifier: MIT
// The KTAMRO.CFG loader: the three places looked in, the 240-character text, the key table.
#include "driver/config_load.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/strbuf.h"
#include "platform/command.h"
#include "platform/dosfile.h"
#include "platform/dospath.h"
#include "platform/trust.h"

namespace {

constexpr int kConfigChars = 240;  // the text the loader reads of the file

// The user's own KTAMRO.CFG: $XDG_CONFIG_HOME/ktamro, else ~/.config/ktamro; "" for neither.
std::string user_config_dir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ktamro";
    const char* home = std::getenv("HOME");
    return home && home[0] ? std::string(home) + "/.config/ktamro" : std::string();
}

// What the search for KTAMRO.CFG found.
struct Search {
    DosFilePtr file;       // the file opened, read as bytes (the loader reads its line ends itself)
    std::string host;      // its host path
    std::string user_dir;  // the user's own directory, when it was looked in
    std::string why;       // why a KTAMRO.CFG that was there could not be read
};

// Tries the KTAMRO.CFG at one place, named shown in reports. path becomes the file opened,
// else the first place whose KTAMRO.CFG could not be read, else the last DOS place tried.
template <size_t N>
void try_place(const char* shown, const std::string& host, bool dos_place, char (&path)[N], Search& s) {
    if (s.file) return;
    const bool none_unreadable = s.why.empty();
    if (none_unreadable && dos_place) path_copy(path, shown);
    s.file = host.empty() ? nullptr : host_fopen(host, "rb");
    if (s.file) s.host = host;
    else if (none_unreadable && !host.empty()) s.why = unopenable_reason(host);
    if (s.file || (none_unreadable && !s.why.empty())) path_copy(path, shown);
}

// Opens the first KTAMRO.CFG of the three places.
template <size_t N>
Search find_config(const char* parent, const char* current, char (&path)[N]) {
    Search s;
    for (const char* dir : {parent, current}) {
        if (s.file) break;  // found: the next place is not even mapped
        char dos[80];  // a DOS path, as long as a DOS path may be
        path_copy(dos, dir);
        path_cat(dos, "\\KTAMRO.CFG");
        std::string host;
        try_place(dos, dos_to_host(dos, host) ? host : std::string(), true, path, s);
    }
    // The user's own directory is looked up only when neither DOS directory has the file.
    if (!s.file) s.user_dir = user_config_dir();
    const std::string user_file = s.user_dir + "/KTAMRO.CFG";
    if (!s.user_dir.empty()) try_place(user_file.c_str(), user_file, false, path, s);
    return s;
}

// The text of a KTAMRO.CFG read as bytes, as a text-mode read gives it: every CR dropped,
// byte 26 ends it. A file with no line feed at all but carriage returns (an old Macintosh
// file) has its CRs read as the line ends.
int config_text_of(const char* raw, size_t n, char (&text)[kConfigChars + 1]) {
    const char* end = static_cast<const char*>(std::memchr(raw, 26, n));
    if (end) n = static_cast<size_t>(end - raw);
    const bool cr_ends_lines = std::memchr(raw, '\n', n) == nullptr;
    int len = 0;
    for (size_t i = 0; i < n && len < kConfigChars; ++i) {
        if (raw[i] != '\r') text[len++] = raw[i];
        else if (cr_ends_lines) text[len++] = '\n';
    }
    text[len] = '\0';
    return len;
}

}  // namespace

int read_config_text(DosFile& f, char (&text)[kConfigChars + 1]) {
    // Enough bytes for 240 characters when each line ends in CR LF.
    char raw[2 * kConfigChars + 1];
    const int len = config_text_of(raw, dos_fread(raw, sizeof raw, f), text);
    // Every character but the last is upper-cased; the last, normally the final line feed, stays.
    for (int i = 0; i + 1 < len; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return len;
}

Failure read_config_keys(const char* text, int len, const char* cfg_path, Config& config) {
    for (std::size_t i = 0; i < kConfigKeyCount; ++i) {
        const ConfigKey& k = kConfigKeys[i];
        char* var = k.value(config);
        const char* hit = std::strstr(text, k.key);
        if (!hit) {
            if (k.required) return failure(Fail::Report, "Error in %s.  Invalid Working Directory.\r\n", "\\KTAMRO.CFG");
            continue;
        }
        // The character right after the closing bracket, normally the key's line feed, is skipped.
        int start = static_cast<int>(hit - text) + static_cast<int>(std::strlen(k.key)) + 1;
        int end = start;
        if (start < len) {
            end = start + 1;
            while (end < len && text[end] != '\n') ++end;
        }
        std::size_t n = start < len ? static_cast<std::size_t>(end - start) : 0;
        if (n > k.cap && k.used)
            return failure(Fail::Report, "Error in %s.  %s is longer than %zu characters.\r\n", cfg_path, k.key, k.cap);
        if (n > k.cap) n = k.cap;
        if (n) std::memcpy(var, text + start, n);
        var[n] = '\0';
    }
    return {};
}

Result<Config> load_config(const char* parent, const char* current) {
    Result<Config> r;
    Config& config = r.value;
    Search s = find_config(parent, current, config.path);
    host_set_config_file(s.host);
    if (!s.file) {
        r.failure = failure(Fail::ReportAndWait,
                            "Error opening %s%s%s\r\nMake sure KTAMRO.CFG is in the %s or %s directory%s%s\r\n"
                            "Press any key to continue...\r\n",
                            config.path, s.why.empty() ? "" : ": ", s.why.c_str(), parent, current,
                            s.user_dir.empty() ? "" : ", or in ", s.user_dir.c_str());
        return r;
    }
    const Trust trust = trust_open_file(dos_fileno(*s.file), s.host);
    if (!trust.trusted()) {
        r.failure = failure(Fail::Report, "%s", trust_report(trust, "\r\n").c_str());
        return r;
    }
    char text[kConfigChars + 1] = {};
    const int len = read_config_text(*s.file, text);
    s.file.reset();
    // A zero byte inside the text ends it for the key searches, as for any C string.
    r.failure = read_config_keys(text, len, config.path, config);
    return r;
}
