// SPDX-License-Identifier: MIT
// The sentence above the frame, in the reply's charset, broken between words to fit its
// width.
#include "compose/textframe.h"

namespace {

// Writes words as they come, a LF in place of the blanks before a word that would not fit.
class SentenceLines {
public:
    SentenceLines(Charset cs, ByteSink& out) : cs_(cs), out_(out) {}

    // The text of a part, made safe; blanks around it are dropped, runs of blanks inside it kept.
    void part(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
        for (size_t at = 0; at < text.size();) add(read_cell(text, at, cs_));
    }
    // A word of the program's own ("On", "wrote").
    void words(std::string_view text) {
        for (size_t at = 0; at < text.size();) add(read_cell(text, at, Charset::Utf8));
    }
    void blank() { add(kBlankTextCell); }
    void finish() {
        end_word();
        out_.put("\n");
    }

private:
    void add(TextCell c) {
        if (c.ch == U' ') {
            end_word();
            glued_ = false;
            ++blanks_;
            return;
        }
        if (n_ == kWordCells) {  // a word this long goes on as it is, on the same line
            end_word();
            glued_ = true;
        }
        word_[n_++] = c;
        word_cols_ += c.width;
    }
    void end_word() {
        if (n_ == 0) return;
        if (glued_) {
            glued_ = false;
        } else if (col_ > 0 && col_ + blanks_ + word_cols_ > kSentenceColumns) {
            out_.put("\n");
            col_ = 0;
        } else {
            for (; blanks_ > 0 && col_ > 0; --blanks_, ++col_) out_.put(" ");
        }
        blanks_ = 0;
        for (int i = 0; i < n_; ++i) {
            char one[kCellBytesMax];
            out_.put({one, cell_bytes(word_[i], cs_, one)});
        }
        col_ += word_cols_;
        n_ = word_cols_ = 0;
    }

    static constexpr int kWordCells = 256;
    Charset cs_;
    ByteSink& out_;
    TextCell word_[kWordCells];
    int n_ = 0, word_cols_ = 0;
    int blanks_ = 0;      // blanks before the word being read
    bool glued_ = false;  // the word being read continues the one written last
    int col_ = 0;     // columns of the line written so far
};

bool is_empty_part(std::string_view part) {
    for (char c : part)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

}  // namespace

void write_sentence(const Sentence& s, Charset cs, ByteSink& out) {
    SentenceLines lines(cs, out);
    if (!is_empty_part(s.line)) {
        lines.part(s.line);
        lines.finish();
        return;
    }
    if (is_empty_part(s.sender)) return;
    if (!is_empty_part(s.date)) {
        lines.words("On");
        lines.blank();
        lines.part(s.date);
        lines.blank();
    }
    lines.part(s.sender);
    lines.blank();
    lines.words("wrote");
    if (!is_empty_part(s.recipient)) {
        lines.blank();
        lines.words("to");
        lines.blank();
        lines.part(s.recipient);
    }
    lines.finish();
}
