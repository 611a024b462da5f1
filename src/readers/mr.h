// SPDX-License-Identifier: MIT
// The MegaReader and default reader: the message from one plain text file.
#pragma once

#include "core/failure.h"
#include "core/message.h"

// Reads the message file message_file (a DOS path): date, sender and recipient from its
// first 344 characters, the text after the line of hyphens (after the "   Read: " line for
// MegaReader), the sender's prefix removed. The reply goes to reply_file; quote_string is
// KTAMRO.CFG's. At most 6000 characters are read. Fails with "Error opening" or "Error
// reading" (a key wait) when the file cannot be read.
Result<Reading> mr_reader(const char* message_file, const char* reply_file, bool megaread, const char* quote_string);

// Header fields from header, the first characters of the message file; each field missing
// from it leaves message as it was (an empty name, initials none).
void mr_getdate(const char* header, bool megaread, Message& message);
void mr_getaddr(const char* header, Message& message);
void mr_getadde(const char* header, Message& message);
