// From the parts of an e-mail draft to the reply the writer of framed text puts out.
#include "driver/email_reply.h"

EmailReply email_reply(const EmailDraft& d, const char* quote) {
    EmailReply r;
    r.lead = front_of(d);
    if (d.said.form == AttributionForm::Unrecognised) r.sentence.line = d.attribution;
    else if (d.said.form != AttributionForm::None)
        r.sentence = Sentence{d.said.date, d.said.sender, d.recipient, {}};
    r.quote = std::string_view(quote, d.quote_len);
    r.tail = d.tail;
    return r;
}
