// SPDX-License-Identifier: MIT
// The KTAMRO.CFG keys, one a line.
#include "core/config.h"

// Maps each bracketed key to an accessor for its Config array, so code walking the table can fill
// any value without naming the field. Capacities come from sizeof less the terminator: 79 for an
// 80-byte array, 4 for quote_string. Row order is search order.
const ConfigKey kConfigKeys[] = {
    {"[MAIL READERS NAME]", [](Config& c) { return c.mail_readers_name; }, sizeof Config::mail_readers_name - 1, true, false},
    {"[WORK DIRECTORY]", [](Config& c) { return c.work_directory; }, sizeof Config::work_directory - 1, true, true},
    {"[MAIL EDITOR]", [](Config& c) { return c.mail_editor; }, sizeof Config::mail_editor - 1, true, false},
    {"[MAIL READER]", [](Config& c) { return c.mail_reader; }, sizeof Config::mail_reader - 1, false, false},
    {"[CONFIGURATION FILE]", [](Config& c) { return c.configuration_file; }, sizeof Config::configuration_file - 1, true, false},
    {"[MAIL TAGLINES]", [](Config& c) { return c.taglines; }, sizeof Config::taglines - 1, false, false},
    {"[QUOTE STRING]", [](Config& c) { return c.quote_string; }, sizeof Config::quote_string - 1, true, false},
};
// Must be computed here, where the array's bound is known: the header declares it without one, so
// sizeof fails there. Seven rows give 7.
const std::size_t kConfigKeyCount = sizeof kConfigKeys / sizeof kConfigKeys[0];
