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

namespace {

constexpr int kConfigChars = 240;  // the text the loader reads of the file

// The user's own KTAMRO.CFG: $XDG_CONFIG_HOME/ktamro, else ~/.config/ktamro; "" for neither.
std::string user_config_dir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ktamro";
    const char* home = std::getenv("HOME");
    return home && home[0] ? std::string(home) + "/.config/ktamro" : std::string();
}

// Opens the first KTAMRO.CFG of the three places; path becomes the one opened, or the one
// tried last. user_dir is the user's directory when it was looked in.
DosFilePtr open_config(const char* parent, const char* current, char (&path)[80], std::string& user_dir) {
    path_copy(path, parent);
    path_cat(path, "\\KTAMRO.CFG");
    DosFilePtr f = dos_fopen(path, "r");
    if (!f) {
        path_copy(path, current);
        path_cat(path, "\\KTAMRO.CFG");
        f = dos_fopen(path, "r");
    }
    // The user's own directory is looked up only when neither DOS directory has the file.
    if (!f) user_dir = user_config_dir();
    if (!f && !user_dir.empty()) {
        f = host_fopen(user_dir + "/KTAMRO.CFG", "r");
        if (f) path_copy(path, (user_dir + "/KTAMRO.CFG").c_str());
    }
    return f;
}

}  // namespace

int read_config_text(DosFile& f, char (&text)[kConfigChars + 1]) {
    const int len = static_cast<int>(dos_fread_text(text, f));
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
    std::string user_dir;
    DosFilePtr f = open_config(parent, current, config.path, user_dir);
    dos_set_config_file(f ? config.path : "");
    if (!f) {
        r.failure = failure(Fail::ReportAndWait,
                            "Error opening %s\r\nMake sure KTAMRO.CFG is in the %s or %s directory%s%s\r\n"
                            "Press any key to continue...\r\n",
                            config.path, parent, current, user_dir.empty() ? "" : ", or in ", user_dir.c_str());
        return r;
    }
    char text[kConfigChars + 1] = {};
    const int len = read_config_text(*f, text);
    f.reset();
    // A zero byte inside the text ends it for the key searches, as for any C string.
    r.failure = read_config_keys(text, len, config.path, config);
    return r;
}
