// SPDX-License-Identifier: MIT
// The KTAMRO.CFG values and the one table of its keys that the loader, --check and the fuzzer
// read.
#pragma once
#include <cstddef>

// The values read from KTAMRO.CFG. Each array's size includes the terminator.
struct Config {
    char mail_readers_name[80] = {};   // selects the readers (a plain substring match each)
    char work_directory[80] = {};      // where MegaReader keeps its files
    char mail_editor[80] = {};         // the editor's command line
    char mail_reader[80] = {};         // read, not used
    char configuration_file[80] = {};  // the SLMR/OLX reader's own configuration file
    char taglines[80] = {};            // read, not used
    char quote_string[5] = {};         // the quote marker after the initials
    // The KTAMRO.CFG read (the place tried last when none opened): a DOS path, or the host path
    // of the user's own file, which no DOS variable holds.
    char path[4096] = {};
};

// One KTAMRO.CFG key: its bracketed name, the value it fills and that value's capacity.
struct ConfigKey {
    const char* key;              // "[WORK DIRECTORY]", as it stands in the upper-cased file
    char* (*value)(Config& config);
    std::size_t cap;              // characters the value holds, its terminator aside
    bool used;                    // a longer value ends the run; an unused key's is cut to cap
    bool required;                // the file is refused without it (the keys after it stay unread)
};

// The keys in the order the loader looks for them, one a line.
extern const ConfigKey kConfigKeys[];
extern const std::size_t kConfigKeyCount;

// The value a key fills in config.
inline const char* config_value(const Config& config, const ConfigKey& key) {
    return key.value(const_cast<Config&>(config));
}
