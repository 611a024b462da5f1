// SPDX-License-Identifier: MIT
// --frame and --shadow: the styles chosen on the command line instead of in the menus.
#pragma once
#include "core/styles.h"

// What the command line says about the styles.
struct StyleOptions {
    bool given = false;  // --frame or --shadow (or both) stand in it
    Styles styles;       // the styles named; each one not given keeps the menus' default
    int others = 0;      // arguments that are neither these options nor their values
};

// Reads the settings of the option table ("--frame N", "--frame=N", "--shadow M",
// "--shadow=M") anywhere in argv[1..argc), N and M a number or a name of the style tables
// (frame_style_from_word). Returns false after a one-line report on standard error when a
// value is missing or names no style.
bool read_style_options(int argc, char** argv, StyleOptions& options);

// True for the words read_style_options takes as its options ("--frame", "--shadow=2").
bool is_style_option(const char* arg);

// The settings of the option table: the frame (shadow) style that value names into options;
// false after "ktamro: NAME VALUE: no such frame style; give 1 to 6 or a name: ..." (or
// "NAME needs a frame style" for an empty value) on standard error.
bool take_frame_option(const char* name, const char* value, StyleOptions& options);
bool take_shadow_option(const char* name, const char* value, StyleOptions& options);

// Writes the numbers and names of the frame styles and the shadow styles, for --help.
void print_style_names();
