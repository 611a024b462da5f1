// The reply file writer and the body formatter that re-flows the quoted text.
#pragma once

// Receives the body lines of the formatter one at a time.
class BodySink {
public:
    virtual ~BodySink() = default;
    // line: the body line (W or W + 1 characters, zero-terminated); rows: the row countdown
    // at which it is written.
    virtual void line(const char* line, int rows) = 0;
};

// Re-flows msg (changed in place) to width W and yields each body line to sink. Reads
// kt.tinitials and kt.qstring; keeps its read position in kt.count.
void format_body(char* msg, int width, int rows, BodySink& sink);

// Writes the reply file: header sentence, top edge, body lines, closing line, bottom edge
// and shadow row of frame style `border`, CR LF line ends. The old file is replaced only when
// everything was written. A file that cannot be created reports "Error opening %s", waits for
// a key and ends the run with status 1; a failed write reports "Error writing %s" and ends
// the run with status 1, the old file untouched.
void writefile(char* msg, const char* replyfile, int border, const char* mdate, int rows,
               const char* addressee, const char* addressor, const char* shade);
