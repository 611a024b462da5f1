// SPDX-License-Identifier: MIT
// The e-mail mode: the draft read whole, the menus (or the styles of the command line), the
// reply in the draft's place, and the user's editor, whose exit status ends the run.
#include "driver/email_run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compose/cells.h"
#include "core/styles.h"
#include "driver/email_preview.h"
#include "driver/email_reply.h"
#include "driver/report.h"
#include "driver/style_options.h"
#include "platform/charset.h"
#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/handoff.h"
#include "platform/host_env.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/replace.h"
#include "platform/run_end.h"
#include "platform/signals.h"
#include "readers/email.h"
#include "screen/chooser.h"
#include "screen/menus.h"
#include "screen/openscr.h"

namespace {

constexpr int kSignatureLines = 8;  // the most a signature holds without a notice of what went

// The user's editor, never K-Tamro itself; vi is there on every system.
const EditorSource kEmailEditors[] = {
    {EditorSource::Kind::Environment, "KTAMRO_EDITOR", "KTAMRO_EDITOR"},
    {EditorSource::Kind::Environment, "VISUAL", "VISUAL"},
    {EditorSource::Kind::Environment, "EDITOR", "EDITOR"},
    {EditorSource::Kind::Command, "/usr/bin/editor", "/usr/bin/editor"},
    {EditorSource::Kind::Command, "vi", "vi"},
};

// What the run does with the draft.
enum class Plan { Frame, Leave };

// The whole file at host_path; false when it cannot be opened or read.
bool read_whole(const std::string& host_path, std::string& text) {
    DosFilePtr f = host_fopen(host_path, "rb");
    if (!f) return false;
    char chunk[16384];
    for (size_t n; (n = dos_fread(chunk, sizeof chunk, *f)) > 0;) text.append(chunk, n);
    return !dos_ferror(*f);
}

// What a file holds, in short: its length and the FNV-1a hash of its bytes. Enough to tell
// whether the editor changed the reply, without holding the reply twice.
struct FileDigest {
    uint64_t size = 0;
    uint64_t hash = 14695981039346656037ull;
    bool operator==(const FileDigest& o) const { return size == o.size && hash == o.hash; }
};

// The digest of the file at host_path, read in chunks; false when it cannot be read.
bool digest_file(const std::string& host_path, FileDigest& d) {
    DosFilePtr f = host_fopen(host_path, "rb");
    if (!f) return false;
    char chunk[16384];
    for (size_t n; (n = dos_fread(chunk, sizeof chunk, *f)) > 0;) {
        d.size += n;
        for (size_t i = 0; i < n; ++i) d.hash = (d.hash ^ static_cast<uint8_t>(chunk[i])) * 1099511628211ull;
    }
    return !dos_ferror(*f);
}

// The user's editor on the draft; its exit status, or 1 with a notice when none could be started.
Result<int> edit_draft(const std::string& host_path) {
    const UserEditor editor = pick_editor(kEmailEditors, sizeof kEmailEditors / sizeof kEmailEditors[0]);
    const HandOff done = hand_off(editor, host_path, false);
    if (done.outcome != HandOff::Outcome::Ran)
        return {1, failure(Fail::Notice, "ktamro: no editor could be started (KTAMRO_EDITOR, VISUAL, EDITOR, /usr/bin/editor, vi)\n")};
    return {done.status < 0 ? 1 : done.status, {}};
}

// The styles of the reply: the command line's, else the menus', else on a terminal too small
// for them the compact chooser's; a resize moves between the two (Leave for Esc in either).
Plan choose_styles(const StyleOptions& options, const EmailReply& reply, Charset cs, Styles& styles) {
    styles = options.styles;
    if (options.given) return Plan::Frame;
    platform_start();
    display().report_resizes(true);
    for (;;) {
        if (!size_fits(display().size(), kScreensNeed)) {
            const ChooserEnd end = compact_chooser(email_preview(reply, cs), Styles{}, styles);
            if (end == ChooserEnd::Grown) continue;
            return end == ChooserEnd::Chosen ? Plan::Frame : Plan::Leave;
        }
        try {
            opening_screen();
            return do_menu_or_leave(Styles{}, styles) ? Plan::Frame : Plan::Leave;
        } catch (const TerminalShrank&) {
            keyboard_reset();
        }
    }
}

// The charset the reply is written in (the draft's own, see text_charset), and its name as
// iconv knows it, for the names decoded into the sentence.
struct ReplyCharset {
    Charset cs = Charset::Utf8;
    char name[kDraftCharsetCap] = "UTF-8";
    bool declared = false;
};

ReplyCharset reply_charset(std::string_view draft) {
    ReplyCharset r;
    char declared[kDraftCharsetCap];
    read_declared_charset(draft, declared);
    char codeset[kDraftCharsetCap];
    locale_codeset(codeset, sizeof codeset);
    r.cs = text_charset(draft, CharsetHints{declared, codeset});
    r.declared = declared[0] != '\0';
    if (r.cs == Charset::Cp437) std::snprintf(r.name, sizeof r.name, "CP437");
    else if (r.cs == Charset::EightBit) {
        // An 8-bit draft in a UTF-8 or the C locale: its charset is not known, so names get ASCII.
        const bool locale_8bit = text_charset("", CharsetHints{{}, codeset}) == Charset::EightBit;
        std::snprintf(r.name, sizeof r.name, "%s", r.declared ? declared : locale_8bit ? codeset : "ASCII");
    }
    return r;
}

// The user's own name for the sentence: $KTAMRO_NAME, else the full name in the password file.
bool own_name(char (&out)[kAttributionNameCap]) {
    const char* set = std::getenv("KTAMRO_NAME");
    if (set != nullptr && set[0] != '\0') {
        std::snprintf(out, sizeof out, "%s", set);
        return true;
    }
    return user_full_name(out, sizeof out);
}

// Reads the draft as the run does, its names in the reply's charset.
EmailDraft read_draft(const std::string& draft, const ReplyCharset& rc, char* quote, size_t cap) {
    char own[kAttributionNameCap];
    const bool has_own = own_name(own);
    return read_email_draft(draft, has_own ? own : nullptr, quote, cap, rc.name);
}

// How --check names the charset of a reply.
std::string charset_label(const ReplyCharset& rc) {
    switch (rc.cs) {
    case Charset::Utf8: return "UTF-8, a Unicode frame";
    case Charset::Cp437: return "CP437, a CP437 frame";
    case Charset::EightBit: break;
    }
    return std::string("the draft's 8-bit charset (") + rc.name + "), its bytes kept, a plain-ASCII frame";
}

// Frames the draft's quote in place; false when the draft is left as it was, with a Fail::Notice
// when it could not be replaced. written gets the digest of the reply as it stands in the file.
Result<bool> frame_draft(const std::string& path, const std::string& draft, const StyleOptions& options,
                         FileDigest& written) {
    const ReplyCharset rc = reply_charset(draft);
    // The quote is never longer than the draft: all of it fits.
    std::string quote(draft.size() + 1, '\0');
    const EmailDraft d = read_draft(draft, rc, &quote[0], quote.size());
    if (d.kind != DraftKind::Reply) return {false, {}};
    const EmailReply reply = email_reply(d, quote.c_str());
    Styles styles;
    if (choose_styles(options, reply, rc.cs, styles) == Plan::Leave) return {false, {}};
    check_signals();
    styles.shadow = shadow_for_frame(styles.frame, styles.shadow);
    const Failure not_written = write_email_reply_file(path, reply, styles, rc.cs);
    if (not_written) return {false, not_written};
    if (!digest_file(path, written)) return {false, not_replaced(path)};
    note_reply_in_place();
    if (d.quote_cut) report_notice("ktamro: the quote was too long; its last lines are not in the frame\n");
    // More than a signature holds: say what went.
    if (d.signature_lines > kSignatureLines)
        report_notice("ktamro: the quoted signature (\"-- \" and the %d lines after it) is not in the frame\n",
                      d.signature_lines);
    return {true, {}};
}

// "On 01-03-24 Dale Brook wrote to Nora Whitfield", as --check tells it.
void print_plan(const ReplyCharset& rc, const EmailDraft& d) {
    if (d.kind == DraftKind::NothingToFrame) {
        print_escaped(stdout, "Nothing to frame (a new letter, a forward, no quote): it goes to the editor with no screen\n");
        return;
    }
    if (d.kind == DraftKind::NewsMailReply) {
        print_escaped(stdout, "A news reader's reply by mail: it goes to the editor with no screen\n");
        return;
    }
    if (d.said.form == AttributionForm::None) print_escaped(stdout, "Attribution: none; the frame has no sentence\n");
    else if (d.said.form == AttributionForm::Unrecognised) print_escaped(stdout, "Attribution: kept as it is\n");
    else
        print_escaped(stdout, "Sentence: %s%s%s%s wrote\n", d.said.date[0] ? "On " : "", d.said.date, d.said.date[0] ? " " : "",
                    d.said.sender);
    if (d.followup)
        print_escaped(stdout, "Recipient: %.*s (a followup, to its newsgroups)\n",
                      static_cast<int>(sentence_recipient(d).size()), sentence_recipient(d).data());
    else
        print_escaped(stdout, "Recipient: %s\n", d.recipient[0] ? d.recipient : "(none: the sentence ends after \"wrote\")");
    print_escaped(stdout, "Quote: %zu bytes framed%s, in %s\n", d.quote_len, d.quote_cut ? " (cut: too long)" : "",
                charset_label(rc).c_str());
}

// The draft's path: the one argument after --email that is no style option nor its value.
const char* draft_arg(int argc, char** argv) {
    const char* draft = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (is_style_option(argv[i])) {
            if (std::strchr(argv[i], '=') == nullptr) ++i;  // its value is the next word
        } else if (!draft) {
            draft = argv[i];
        }
    }
    return draft;
}

// The command line's mistakes, as both the run and --check see them; nullptr after a report,
// else the draft's path.
const char* email_args(int argc, char** argv, StyleOptions& options) {
    if (!read_style_options(argc, argv, options)) return nullptr;
    const char* draft = draft_arg(argc, argv);
    if (options.others == 2 && draft && draft[0] != '\0') return draft;
    std::fprintf(stderr, "ktamro: --email takes one draft file (and --frame, --shadow)\n");
    return nullptr;
}

}  // namespace

int check_email(int argc, char** argv) {
    StyleOptions options;
    const char* draft_path = email_args(argc, argv, options);
    if (!draft_path) return 2;
    const std::string path = draft_path;
    print_escaped(stdout, "E-mail draft: %s\nKTAMRO.CFG: not read in this mode\n", path.c_str());
    std::string target = path;
    struct stat st;
    bool there = false;
    if (walk_links(target, st, there) == LinkWalk::Refused) {
        print_escaped(stdout, "The draft is a symbolic link of another user in a directory that everyone may write: "
                              "a run stops there with status 1, and nothing is written\n");
        return 1;
    }
    std::string draft;
    const bool exists = file_stamp(path).exists;
    if (exists && !read_whole(path, draft)) {
        print_escaped(stdout, "The draft cannot be read; a run passes it to the editor as it is\n");
        return 1;
    }
    if (started_by_handoff()) print_escaped(stdout, "Started by K-Tamro's own editor step: straight to the editor\n");
    else if (!exists) print_escaped(stdout, "The draft is missing: it goes to the editor with no screen\n");
    else {
        const ReplyCharset rc = reply_charset(draft);
        std::string quote(draft.size() + 1, '\0');
        print_plan(rc, read_draft(draft, rc, &quote[0], quote.size()));
    }
    const UserEditor editor = pick_editor(kEmailEditors, sizeof kEmailEditors / sizeof kEmailEditors[0]);
    if (editor.label.empty()) print_escaped(stdout, "Editor: none is set\n");
    else
        print_escaped(stdout, "Editor: %s, run as: %s FILE%s\n", editor.label.c_str(), editor.command.c_str(),
                    editor.program.empty() ? " (its program is NOT found)" : "");
    return 0;
}

bool is_email_call(int argc, const char* const* argv) { return argc > 1 && std::strcmp(argv[1], "--email") == 0; }

int email_run(int argc, char** argv) {
    StyleOptions options;
    const char* draft_path = email_args(argc, argv, options);
    if (!draft_path) return 2;
    const std::string path = draft_path;
    const FileStamp host_stamp = file_stamp(path);
    FileDigest written;
    bool framed = false;
    if (!started_by_handoff() && host_stamp.exists) {
        std::string draft;  // gone before the editor starts
        Result<bool> frame{false, {}};
        if (read_whole(path, draft)) frame = frame_draft(path, draft, options, written);
        else frame.failure = failure(Fail::Notice, "ktamro: cannot read %s; it goes to the editor as it is\n", path.c_str());
        if (!frame.ok()) report_and_go_on(frame.failure);
        framed = frame.value;
    }
    // A signal before the editor starts ends the run: status 0 once the draft is framed.
    check_signals();
    const Result<int> edited = edit_draft(path);
    if (!edited.ok()) report_and_go_on(edited.failure);
    int status = edited.value;
    // The editor stopped by a signal passed on to it: the framed draft stays a success.
    if (framed && signal_passed_on()) status = 0;
    // A reply left exactly as written gets the host's time back, so the host sees it unedited.
    FileDigest now;
    if (framed && digest_file(path, now) && now == written) restore_stamp(path, host_stamp);
    return status;
}
