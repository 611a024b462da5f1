// The terminal display (ncursesw): the text screen in CP437 glyphs and DOS colours, keys
// decoded into BIOS keys.
#pragma once
#include <memory>

#include "platform/display.h"

// Takes over the terminal on standard input/output. Returns nullptr when it cannot.
std::unique_ptr<Display> make_terminal_display();
// Restores the terminal if a terminal display took it; safe to call more than once.
void terminal_restore();
