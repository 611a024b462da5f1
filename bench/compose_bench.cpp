// SPDX-License-Identifier: MIT
// The body formatter and the reply writer on the worst 6000-character texts, for each class
// of frame style: 0 to 3 (width 71), 4 (Computer Paper, 65) and 5 (Windows, 70).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_support.h"
#include "compose/filerep.h"
#include "core/strbuf.h"
#include "platform/dosfile.h"

namespace {

struct StyleClass {
    const char* name;
    FrameStyle frame;
    int width;
};
constexpr StyleClass kStyles[] = {
    {"style0-3", FrameStyle::Double, 71},
    {"style4", FrameStyle::ComputerPaper, 65},
    {"style5", FrameStyle::Windows, 70},
};

constexpr QuoteRule kQuote{"NW", ">"};
constexpr ReplyHeader kHeader{"04-23-96", "Dale Brook", "Nora Whitfield"};

// Receives the lines and touches each, without any output.
class CountingSink : public Sink<BodyLine> {
public:
    void put(const BodyLine& line) override {
        benchmark::DoNotOptimize(line.text);
        chars_ += static_cast<unsigned char>(line.text[0]) + static_cast<size_t>(line.rows);
        ++lines_;
    }
    size_t lines_ = 0;
    size_t chars_ = 0;
};

// The formatter alone; the text is copied back into its buffer before each run (6 KB, a few
// hundred nanoseconds), since the formatter consumes it.
void format_only(benchmark::State& state, const std::string& text, int width) {
    bench::FreshProgram program;
    size_t lines = 0;
    static char work[kTextChars + 1];
    for (auto _ : state) {
        std::memcpy(work, text.c_str(), text.size() + 1);
        CountingSink sink;
        format_body(work, width, 0, kQuote, sink);
        lines = sink.lines_;
        benchmark::DoNotOptimize(sink.chars_);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The whole writer into a real file in a temporary directory: header, frame, formatted body,
// shadow, and a new reply (removed before each round, untimed) or the replacement of the old
// one with its sync.
void write_reply(benchmark::State& state, const std::string& text, FrameStyle frame, bool replace) {
    bench::ScratchDrive drive;
    const char* path = "C:\\REPLY.TXT";
    bench::FreshProgram program;
    // The writer copies the text it re-flows, as the copy above does for the formatter.
    static Message message;
    std::memcpy(message.text, text.c_str(), text.size() + 1);
    str_copy(message.date, kHeader.date);
    str_copy(message.sender, kHeader.sender);
    str_copy(message.recipient, kHeader.recipient);
    str_copy(message.recipient_initials, kQuote.initials);
    str_copy(message.quote_string, kQuote.qstring);
    for (auto _ : state) {
        if (!replace) bench::remove_untimed(state, drive / "REPLY.TXT");
        benchmark::DoNotOptimize(writefile(message, Styles{frame, ShadowStyle::Block}, ReplyForm{}, path));
    }
}

// The file work alone, for comparison: a reply of about 8 KB (a 6000-character text in a frame)
// through the DOS file layer, as a new file or replacing the old reply (synced, then renamed).
void replace_file(benchmark::State& state, bool replace) {
    bench::ScratchDrive drive;
    const std::string reply = bench::fill(std::string(76, 'x') + "\n", 7800);
    for (auto _ : state) {
        if (!replace) bench::remove_untimed(state, drive / "REPLY.TXT");
        DosFilePtr f = dos_fopen("C:\\REPLY.TXT", "w");
        if (f == nullptr || !dos_fputs(reply.c_str(), *f) || !dos_fclose(std::move(f))) {
            state.SkipWithError("the reply could not be written");
            break;
        }
    }
}
BENCHMARK_CAPTURE(replace_file, new, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(replace_file, replace, true)->Unit(benchmark::kMicrosecond);

// One benchmark per text and style class.
const bool registered = [] {
    for (const bench::NamedText& t : bench::worst_texts()) {
        for (const StyleClass& s : kStyles) {
            std::string text = t.text;
            int width = s.width;
            FrameStyle frame = s.frame;
            benchmark::RegisterBenchmark((std::string("format/") + t.name + "/" + s.name).c_str(),
                                         [text, width](benchmark::State& st) { format_only(st, text, width); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("write/") + t.name + "/" + s.name + "/new").c_str(),
                                         [text, frame](benchmark::State& st) { write_reply(st, text, frame, false); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string("write/") + t.name + "/" + s.name + "/replace").c_str(),
                                         [text, frame](benchmark::State& st) { write_reply(st, text, frame, true); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
