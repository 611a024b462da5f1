// SPDX-License-Identifier: MIT
// The Blue Wave reader: its prepared reply file, header sentence on the first line.
#pragma once

#include "core/failure.h"
#include "core/message.h"

// Reads the prepared reply `named` (a DOS path), or, when it is empty, the newest one (1.NNN
// in WORK\REPLY under parent, the directory that holds the current one). The first line is
// the reader's header sentence: the date, sender and recipient come from it, and it stays the
// reply's header line. The text is what follows it; the quote string is ">". The reply is
// written over the same file. Fails when the file cannot be opened or read.
Result<Reading> bluewave(const char* named, const char* parent);

// The header sentence's fields, from its first line `line`: get_date fills the date and
// returns where the sender is looked for, get_addr the sender (returning where the recipient
// starts), get_adde the recipient. Each sets the initials of its name.
int get_date(const char* line, Message& message);
int get_addr(const char* line, int pos, Message& message);
void get_adde(const char* line, int pos, Message& message);
