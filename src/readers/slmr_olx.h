// SPDX-License-Identifier: MIT
// The SLMR and OLX reader: names and quote string from the reader's configuration file.
#pragma once

#include "core/failure.h"
#include "core/message.h"

// Reads the reader's configuration file reader_config (QUOTEDFILE, REPLYFILE, QSTRING; without
// QSTRING the quote string stays quote_string, KTAMRO.CFG's), then the quoted file in cp (the
// current directory ending with a backslash), or the reply file there when there is no quoted
// file: date, sender, recipient and the text below the line of hyphens. The reply goes to the
// reply file. Fails when a file cannot be opened or REPLYFILE is missing or empty.
Result<Reading> slmrolx(const char* cp, const char* reader_config, const char* quote_string);
