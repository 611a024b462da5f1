// SPDX-License-Identifier: MIT
// The message a reader hands the writer: its header fields, quote string and text, each with
// the capacity the DOS program gave it.
#pragma once
#include <cstddef>

// Characters a message's text holds (its terminator aside): a longer file is cut there.
constexpr std::size_t kTextChars = 6000;
// Characters a DOS path holds, its terminator aside.
constexpr std::size_t kPathChars = 79;

// One message being answered. Text fields are zero-terminated CP437 strings; each array's
// size includes the terminator, and every copy into one is bounded by it (strbuf.h).
struct Message {
    char date[80] = {};
    char sender[80] = {};               // who wrote the message being answered
    char recipient[80] = {};            // whom it was written to
    char sender_initials[8] = {};       // with the quote string appended: the strip prefix
    char recipient_initials[8] = {};    // what the writer marks quoted lines with
    char quote_string[5] = {};          // the reader's quote marker after the initials
    char text[kTextChars + 1] = {};     // the text to quote, lines ended by line feeds
    int lines = 0;                      // line count of text (count_lines)
    char reader_line[81] = {};          // the reader's own header line (Blue Wave's first line)
    bool has_reader_line = false;       // the writer puts reader_line in place of its sentence
};

// Where a reader found its message and where the reply goes (DOS paths, 79 characters each).
struct MessageFiles {
    char message[kPathChars + 1] = {};        // the file read
    char reply[kPathChars + 1] = {};          // the file the reply is written to
    char reader_config[kPathChars + 1] = {};  // the reader's own configuration file, or ""
};

// How much of the message file a reader took when the file held more than its text buffer.
struct TextCut {
    bool cut = false;         // the file went on past the buffer
    std::size_t kept = 0;     // characters of the file's text taken, up to its last whole line
    int lines_left_out = 0;   // lines of the file from the first one not taken whole
};

// What a reader gives: the message, its files, and whether the message file was cut.
struct Reading {
    Message message;
    MessageFiles files;
    TextCut cut;
};
