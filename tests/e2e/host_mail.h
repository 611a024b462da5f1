// SPDX-License-Identifier: MIT
// Mail as an e-mail program sends it, read back for the tests: the text part decoded (quoted-
// printable, any charset iconv knows), words looked for in order, frames counted, and a sent
// mail turned into a letter of an mbox or a Maildir for the next reply.
#pragma once
#include <cctype>
#include <iconv.h>
#include <string>
#include <string_view>

namespace test {

// Who writes and who answers.
struct Person {
    const char* name;
    const char* address;
    const char* typed;  // the line the person's editor adds to the reply or followup
};
const Person kDale = {"Dale Brook", "dale@example.org", "Dale typed the second answer here."};
const Person kNora = {"Nora Whitfield", "nora@example.org", "Nora typed the first answer here."};

// A mail with its CR LF line ends (as it goes over SMTP) made LF.
inline std::string unix_lines(const std::string& mail) {
    std::string out;
    for (size_t i = 0; i < mail.size(); ++i)
        if (!(mail[i] == '\r' && i + 1 < mail.size() && mail[i + 1] == '\n')) out += mail[i];
    return out;
}

// The header block of a mail (up to its empty line) and the body after it.
inline void split_mail(const std::string& mail, std::string& head, std::string& body) {
    const size_t at = mail.find("\n\n");
    head = at == std::string::npos ? mail : mail.substr(0, at + 1);
    body = at == std::string::npos ? "" : mail.substr(at + 2);
}

inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value of a header parameter in a header block (charset=, boundary=), "" for none.
inline std::string header_param(const std::string& head, const std::string& name) {
    const std::string low = lower(head);
    size_t at = low.find(name + "=");
    if (at == std::string::npos) return "";
    at += name.size() + 1;
    const bool quoted = at < head.size() && head[at] == '"';
    if (quoted) ++at;
    size_t end = at;
    while (end < head.size() && head[end] != '\n' && head[end] != ';' && (quoted ? head[end] != '"' : head[end] != ' '))
        ++end;
    return head.substr(at, end - at);
}

inline std::string quoted_printable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;  // a soft line break
        } else if (i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// The first text/plain part of a mail (the mail itself when it is no multipart), its transfer
// encoding undone and CR LF read as LF; charset gets the part's charset, lower case ("" when none is declared).
inline std::string mail_text(const std::string& sent, std::string& charset) {
    const std::string mail = unix_lines(sent);
    std::string head, body;
    split_mail(mail, head, body);
    const std::string boundary = header_param(head, "boundary");
    if (!boundary.empty()) {
        const size_t start = body.find("--" + boundary + "\n");
        const size_t end = body.find("\n--" + boundary, start + 1);
        if (start != std::string::npos)
            split_mail(body.substr(start + boundary.size() + 3, end - start - boundary.size() - 3), head, body);
    }
    charset = lower(header_param(head, "charset"));
    if (lower(head).find("content-transfer-encoding: quoted-printable") != std::string::npos)
        body = quoted_printable(body);
    return body;
}

// text in charset as UTF-8 ("" when iconv does not know it or the text is not in it).
inline std::string to_utf8(const std::string& text, const std::string& charset) {
    if (charset.empty() || charset == "utf-8" || charset == "us-ascii") return text;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size(), out_left = out.size();
    char* to = out.data();
    const size_t r = iconv(cd, &in, &in_left, &to, &out_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return "";
    out.resize(out.size() - out_left);
    return out;
}

inline bool valid_utf8(const std::string& s) {
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    std::string out(s.size() * 2 + 2, '\0');
    char* in = const_cast<char*>(s.data());
    size_t in_left = s.size(), out_left = out.size();
    char* to = out.data();
    const bool ok = iconv(cd, &in, &in_left, &to, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    return ok;
}

inline size_t count_of(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The first of the words (separated by blanks) that text does not hold in their order, after
// the one before; "" when it holds them all.
inline std::string word_out_of_order(const std::string& text, const std::string& words) {
    size_t at = 0;
    for (size_t from = 0; from < words.size();) {
        size_t blank = words.find(' ', from);
        if (blank == std::string::npos) blank = words.size();
        const std::string word = words.substr(from, blank - from);
        from = blank + 1;
        if (word.empty()) continue;
        const size_t found = text.find(word, at);
        if (found == std::string::npos) return word;
        at = found + word.size();
    }
    return "";
}

// A sent mail as the next letter of an mbox: a From_ line, lines starting "From " quoted.
inline std::string mbox_letter(const std::string& mail, const std::string& sender) {
    std::string out = "From " + sender + " Thu Jan  4 10:00:00 2024\n";
    size_t start = 0;
    while (start < mail.size()) {
        size_t end = mail.find('\n', start);
        if (end == std::string::npos) end = mail.size();
        const std::string line = mail.substr(start, end - start);
        out += (line.compare(0, 5, "From ") == 0 && start > 0 ? ">" : "") + line + "\n";
        start = end + 1;
    }
    return out + "\n";
}

}  // namespace test
