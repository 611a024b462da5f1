// SPDX-License-Identifier: MIT
// The SpeedRead reader: $REPLY.SR and SET1.SR, numbered reply files in \SR$REPLY\.
#pragma once

#include "core/failure.h"
#include "core/message.h"

// Reads \SR$REPLY\$REPLY.SR on the drive of cp (the current directory as read, no backslash
// appended) and the quote string from SET1.SR beside cp's directory (without one there the
// quote string stays quote_string, KTAMRO.CFG's). The reply goes to the next numbered reply
// file in \SR$REPLY\. Fails when a file cannot be read or no reply number is left.
Result<Reading> speed(const char* cp, const char* quote_string);

// Appends the next numbered reply file name ("NNN.rep") to the directory path `file` (ending
// with a backslash); fails when the numbers up to 999 are taken. A path that would not fit
// throws PathTooLong.
Failure replyfilename(char (&file)[80]);
