// SPDX-License-Identifier: MIT
// The SpeedRead reader: $REPLY.SR and SET1.SR, numbered reply files in \SR$REPLY\.
#pragma once

// cp: the current directory as read (no backslash appended).
void speed(const char* cp);
// Appends the next numbered reply file name ("NNN.rep") to the directory path `file` (ending
// with a backslash); a path that would not fit ends the run.
void replyfilename(char (&file)[80]);
