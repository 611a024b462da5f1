// SPDX-License-Identifier: MIT
// The MegaReader and default reader: the message from one plain text file.
#pragma once

// Reads kt.work_temp and fills the message fields; ends the run on an open or read error.
void mr_reader();
// Header fields from kt.mrbuff.
void mr_getdate();
void mr_getaddr();
void mr_getadde();
