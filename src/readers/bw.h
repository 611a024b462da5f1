// SPDX-License-Identifier: MIT
// The Blue Wave reader: its prepared reply file, header sentence on the first line.
#pragma once

// cp: the first argument or the current directory (not consulted).
void bluewave(const char* cp);
// First-line parse of kt.tempbuff.
int get_date();
int get_addr(int pos);
void get_adde(int pos);
