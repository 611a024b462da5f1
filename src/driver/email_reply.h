// SPDX-License-Identifier: MIT
// The framed reply to an e-mail draft: the parts the draft reader found, as the writer of
// framed text takes them.
#pragma once
#include <string>

#include "compose/textframe.h"
#include "core/failure.h"
#include "readers/email.h"

// The reply to draft d (a Reply, read by read_email_draft into quote): what stood before the
// attribution, then the sentence "On <date> <sender> wrote to <recipient>" (no "On <date>"
// without a date, no "to <recipient>" without one), or the attribution word for word when it
// was not recognised, or no sentence when there was no attribution; the quote; what followed
// it. The views point into the draft and into quote.
EmailReply email_reply(const EmailDraft& d, const char* quote);

// "Error writing <host_path>: the draft is as it was", a Fail::Notice.
Failure not_replaced(const std::string& host_path);

// Who the sentence says the message was written to: for a followup all of its groups when the
// sentence fits kSentenceColumns with them, else the first one; else the draft's recipient. A
// view into d.
std::string_view sentence_recipient(const EmailDraft& d);

// Replaces the file at host_path (the draft) with the reply, written by write_email_reply in
// charset cs, bytes as they are: atomically, keeping the file's mode. When the file cannot be
// replaced or a write fails, the draft is as it was and the failure a Fail::Notice, "Error
// writing <host_path>: the draft is as it was": the run goes on to the editor.
Failure write_email_reply_file(const std::string& host_path, const EmailReply& reply, Styles styles, Charset cs);
