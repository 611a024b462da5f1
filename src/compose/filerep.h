// SPDX-License-Identifier: MIT
// The reply file writer and the body formatter that re-flows the quoted text.
#pragma once

#include "core/failure.h"
#include "core/message.h"
#include "core/sink.h"
#include "core/styles.h"
#include "platform/dosfile.h"

// An open file taking the reply's bytes; after a failed write nothing more is written.
class FileSink final : public ByteSink {
public:
    explicit FileSink(DosFile& f) : f_(f) {}
    void put(const std::string_view& bytes) override { ok_ = ok_ && dos_fwrite(bytes.data(), bytes.size(), f_); }
    bool ok() const { return ok_; }

private:
    DosFile& f_;
    bool ok_ = true;
};

// One body line as the formatter yields it: text is W or W + 1 characters, zero-terminated
// at len, valid only during the call; rows is the row countdown at which it is written (-1
// for the last line of the text).
struct BodyLine {
    const char* text;
    int len;
    int rows;
};

// How the reader marks a quoted line: the recipient's initials and the reader's quote string
// after them (both zero-terminated). The formatter moves the prefix made of up to two of the
// initials and '>' to the front of a line and drops the marker the reader put there.
struct QuoteRule {
    const char* initials = "";
    const char* qstring = "";
};

// The line above the frame: "On <date> <sender> wrote to <recipient>", or the reader's own
// first line instead when there is one (Blue Wave keeps it). All zero-terminated.
struct ReplyHeader {
    const char* date = "";
    const char* sender = "";     // who wrote the message being answered
    const char* recipient = "";  // whom it was written to
    const char* reader_line = nullptr;  // written in place of the sentence; nullptr for none
};

// How a host takes its reply file. The default is what the DOS readers take.
struct ReplyForm {
    enum class LineEnd { CrLf, Lf };
    LineEnd line_end = LineEnd::CrLf;
    bool trailing_blanks = true;   // false: no line ends in a blank (a blank shadow is left off)
    bool drop_empty_date = false;  // an empty date leaves "On" out: "Dale Brook wrote to Nora Whitfield"
};

// Re-flows msg (changed in place) to width W (W + 1 < 81), marking quotes by `quote`, and
// yields each body line to sink; rows is the line count of msg, where the row countdown
// starts. Returns the final read position in msg: where a next line would be taken from.
int format_body(char* msg, int width, int rows, const QuoteRule& quote, Sink<BodyLine>& sink);

// Makes the reply, from the header line to the shadow row, and puts it into out in pieces of
// whole lines, with the line ends and blanks of `form`: the bytes writefile writes to the
// file. Returns format_body's read position.
int compose_reply(char* msg, FrameStyle frame, const char* shade, int rows, const ReplyHeader& header,
                  const QuoteRule& quote, ByteSink& out, const ReplyForm& form = ReplyForm{});

// Writes the reply to message to the file reply_path: header line (the reader's own line when
// the message has one, else "On <date> <sender> wrote to <recipient>"), top edge, body lines
// (the text re-flowed as format_body does it, quoted with the recipient's initials and the
// quote string), closing line, bottom edge and shadow row of the frame and shadow of styles,
// in CP437 with the line ends and blanks of `form`. The message is not changed. The old file
// is replaced only when everything was written, and keeps its mode. Fails with "Error
// opening" (a key wait) when the file cannot be created, "Error writing" when a write fails,
// the old file then untouched. styles.frame must be a frame style.
Failure writefile(const Message& message, const Styles& styles, const ReplyForm& form, const char* reply_path);
