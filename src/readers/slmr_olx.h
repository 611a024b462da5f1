// SPDX-License-Identifier: MIT
// The SLMR and OLX reader: names and quote string from the reader's configuration file.
#pragma once

// mrtype: "SLMR" or "OLX" (not consulted); cp: the current directory ending with a backslash.
void slmrolx(const char* mrtype, const char* cp);
