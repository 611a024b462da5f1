// SPDX-License-Identifier: MIT
// Each reader adapter on a 6000-character message in a scratch drive: opening and reading
// its files, parsing the header fields, cutting the body and removing the strip prefix;
// and the two strip functions alone on the texts that cost them most.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_support.h"
#include "core/strbuf.h"
#include "readers/bw.h"
#include "readers/mr.h"
#include "readers/slmr_olx.h"
#include "readers/speed.h"
#include "readers/strip.h"

namespace {

// header, then quoted lines (every one carrying the strip prefix) up to exactly 6000
// characters, the last of them a line feed.
std::string message(const std::string& header, const std::string& prefix) {
    std::string body;
    const std::string text = bench::prose();
    size_t pos = 0;
    // The loop stops at 6000 characters or a little past them, and the cut after it takes off the
    // excess. An empty line of the prose gets the prefix too and so becomes a line of the prefix
    // alone.
    while (header.size() + body.size() < bench::kTextChars) {
        size_t end = text.find('\n', pos);
        // After the last line feed of the prose the search starts over at its beginning, and a
        // rest without a line feed is left out. The loop can end only because the prose holds at
        // least one line feed; a text without any would keep it here forever.
        if (end == std::string::npos) {
            pos = 0;
            continue;
        }
        body += prefix + text.substr(pos, end - pos) + "\n";
        pos = end + 1;
    }
    std::string all = header + body;
    // Cutting to 5999 leaves room for the final line feed, so the total is 6000 even when the cut
    // falls inside a line or its prefix.
    all.resize(bench::kTextChars - 1);
    return all + "\n";
}

// Runs the adapter, which returns what it read, on files made once.
template <typename Adapter>
void run_adapter(benchmark::State& state, Adapter adapter) {
    bench::FreshProgram program;
    // Static, so that the message buffers inside it stay off the stack. Each round assigns over
    // it, and the counters after the loop describe the last round only.
    static Result<Reading> r;
    for (auto _ : state) {
        r = adapter();
        benchmark::DoNotOptimize(r.value.message.text);
    }
    state.counters["lines"] = r.value.message.lines;
    state.counters["chars"] = static_cast<double>(std::strlen(r.value.message.text));
}

void BM_DefaultReader(benchmark::State& state) {
    // The drive must exist before the adapter runs and outlive it: it points drive C: at its root,
    // which is how C:\WORK\MSG.TXT reaches the file written as WORK/MSG.TXT. The line ends become
    // CR LF on disk, so the file is longer than 6000 bytes by one byte per line.
    bench::ScratchDrive drive;
    drive.put_dos("WORK/MSG.TXT",
                  message("Date: 04-23-96  10:15am   Number: 1234\n"
                          "From: Dale Brook                  Area: Garden club\n"
                          "To: Nora Whitfield                Subj: Saturday meeting\n-------\n",
                          "DB>"));
    run_adapter(state, [] { return mr_reader("C:\\WORK\\MSG.TXT", "C:\\WORK\\MSG.TXT", false, ">"); });
}
BENCHMARK(BM_DefaultReader)->Unit(benchmark::kMicrosecond);

void BM_MegaReader(benchmark::State& state) {
    bench::ScratchDrive drive;
    drive.put_dos("MR/refer.txt",
                  message("Date: 04-23-1996 10:15am              Number: 1234\n"
                          "From: Dale Brook                      Refer: 1200\n"
                          "To: Nora Whitfield                    Area: Garden club\n"
                          "Subj: Saturday meeting                   Read: 0\n",
                          "DB>"));
    run_adapter(state, [] { return mr_reader("C:\\MR\\refer.txt", "C:\\MR\\message.txt", true, ">"); });
}
BENCHMARK(BM_MegaReader)->Unit(benchmark::kMicrosecond);

void BM_SlmrOlx(benchmark::State& state) {
    bench::ScratchDrive drive;
    drive.put_dos("SLMR/SLMR.CFG",
                  "; SLMR settings\nQUOTEDFILE   = QUOTE.TXT\nREPLYFILE    = REPLY.TXT\nQSTRING      = >\n");
    // The first line is padded with blanks to 113 characters: the 17 of the text and 96 blanks.
    std::string first = "Garden Club (1/5)";
    first.resize(113, ' ');
    drive.put_dos("SLMR/QUOTE.TXT",
                  message(first + "\n04/23/96 10:15am\nFrom: Dale Brook                #1234\n"
                                  "To: Nora Whitfield               #1200\nSubj: Saturday meeting\n-----\n",
                          "DB>"));
    // The configuration above names both files, so the reply file has to exist under that name as
    // well; it holds just an empty line.
    drive.put_dos("SLMR/REPLY.TXT", "\n");
    run_adapter(state, [] { return slmrolx("C:\\SLMR\\", "C:\\SLMR\\SLMR.CFG", ""); });
}
BENCHMARK(BM_SlmrOlx)->Unit(benchmark::kMicrosecond);

void BM_Speed(benchmark::State& state) {
    bench::ScratchDrive drive;
    drive.put_dos("SR/SET1.SR", "SET1\\QT=> \nNAME=Nora Whitfield\nCOLOR=7\n");
    // This folder lies beside SR, not in it, while the adapter is given SR\WORK, which is made
    // empty below.
    drive.put_dos("SR$REPLY/$REPLY.SR",
                  message("Date: 04-23-96 10:15am\nFrom: Dale Brook                 Msg #1234\n"
                          "To: Nora Whitfield             Refer #1200\nSubj: Saturday meeting\n-------\n",
                          "DB> "));
    drive.put_dos("SR$REPLY/001.rep", "\n");
    drive.mkdirs("SR/WORK");
    run_adapter(state, [] { return speed("C:\\SR\\WORK", ">"); });
}
BENCHMARK(BM_Speed)->Unit(benchmark::kMicrosecond);

// Without an argument: the newest prepared reply is looked for in WORK\REPLY.
void BM_BlueWave(benchmark::State& state) {
    bench::ScratchDrive drive;
    // Both replies hold the same message, so the text to parse and strip is the same whichever of
    // them is chosen.
    std::string msg = message("On 04-23-96 10:15am Dale Brook wrote to Nora Whitfield\n", "DB>");
    drive.put_dos("BW/WORK/REPLY/1.001", msg);
    drive.put_dos("BW/WORK/REPLY/1.002", msg);
    run_adapter(state, [] { return bluewave("", "C:\\BW"); });
}
BENCHMARK(BM_BlueWave)->Unit(benchmark::kMicrosecond);

// The strip functions on 6000 characters; the text is copied back before each run.
struct StripCase {
    const char* name;
    std::string text;
};

// strip_bench picks a case by its index here, so a new entry also needs a wider DenseRange below.
// In "nested_prefixes" each removal uncovers the next prefix: DDDDB>B>B>B> becomes DDDB>B>B>, then
// DDB>B>, then DB>, then nothing. In "near_misses" each 10 characters hold one real prefix among
// pieces that only begin like it.
const StripCase kStripCases[] = {
    {"prefix_everywhere", bench::fill("DB>")},
    {"prefix_per_line", bench::fill("DB> some quoted words here\n")},
    {"nested_prefixes", bench::fill("DDDDB>B>B>B>")},
    {"near_misses", bench::fill("DB DB> D>B")},
};

template <void (*Strip)(char*, const char*)>
void strip_bench(benchmark::State& state) {
    const std::string& text = kStripCases[state.range(0)].text;
    // Exactly one full text and its terminator; a case longer than kTextChars would overrun it.
    // The strip function works in place, so without the copy each later round would get text that
    // is already stripped.
    char buf[bench::kTextChars + 1];
    for (auto _ : state) {
        std::memcpy(buf, text.c_str(), text.size() + 1);
        Strip(buf, "DB>");
        benchmark::DoNotOptimize(buf);
    }
    state.SetLabel(kStripCases[state.range(0)].name);
}
// DenseRange includes both ends, so 0 to 3 runs all four cases.
BENCHMARK(strip_bench<strip_onward>)->Name("strip_onward")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(strip_bench<strip_restart>)->Name("strip_restart")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
