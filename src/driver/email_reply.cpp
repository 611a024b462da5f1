// SPDX-License-Identifier: MIT
// From the parts of an e-mail draft to the reply the writer of framed text puts out.
#include "driver/email_reply.h"

#include <utility>

#include "compose/filerep.h"
#include "core/utf8.h"
#include "platform/dosfile.h"

std::string_view sentence_recipient(const EmailDraft& d) {
    const std::string_view all = d.recipient;
    if (!d.followup) return all;
    // "On <date> <sender> wrote to <groups>" on one line.
    const int date_cols = d.said.date[0] ? 3 + text_columns(d.said.date) + 1 : 0;
    const int cols = date_cols + text_columns(d.said.sender) + 10 + text_columns(all);
    return cols <= kSentenceColumns ? all : all.substr(0, d.first_group);
}

EmailReply email_reply(const EmailDraft& d, const char* quote) {
    EmailReply r;
    r.lead = front_of(d);
    if (d.said.form == AttributionForm::Unrecognised) r.sentence.line = d.attribution;
    else if (d.said.form != AttributionForm::None)
        r.sentence = Sentence{d.said.date, d.said.sender, sentence_recipient(d), {}};
    r.quote = std::string_view(quote, d.quote_len);
    r.tail = d.tail;
    return r;
}

Failure not_replaced(const std::string& host_path) {
    return failure(Fail::Notice, "Error writing %s: the draft is as it was\n", host_path.c_str());
}

Failure write_email_reply_file(const std::string& host_path, const EmailReply& reply, Styles styles, Charset cs) {
    DosFilePtr f = host_fopen(host_path, "wb");
    if (!f) return not_replaced(host_path);
    FileSink sink(*f);
    write_email_reply(reply, styles, cs, sink);
    if (!sink.ok()) return not_replaced(host_path);  // the temporary file goes with f, the draft stays
    if (!dos_fclose(std::move(f))) return not_replaced(host_path);
    return {};
}
