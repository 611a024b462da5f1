// SPDX-License-Identifier: MIT
// A whole run inside the process, without the process start: configuration, screens, the
// default reader on a 6000-character message, and the writer (a new reply, or the replacement of the old one with its sync).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "driver/ktamro.h"

namespace {

void whole_run(benchmark::State& state, bool replace) {
    bench::ScratchDrive drive;
    drive.put_dos("KTAMRO.CFG", "[MAIL READERS NAME]\nDefault\n[WORK DIRECTORY]\nC:\\WORK\n[QUOTE STRING]\n>\n");
    const std::string header =
        "Date: 04-23-96  10:15am   Number: 1234\n"
        "From: Dale Brook                  Area: Garden club\n"
        "To: Nora Whitfield                Subj: Saturday meeting\n-------\n";
    drive.put_dos("WORK/MSG.TXT", header + bench::prose(bench::kTextChars - header.size()));
    drive.enter("WORK");
    const char* argv[] = {"ktamro", "MSG.TXT", "REPLY.TXT"};
    int status = 0;
    for (auto _ : state) {
        if (!replace) bench::remove_untimed(state, drive / "WORK/REPLY.TXT");
        bench::FreshProgram program("D");
        try {
            status = ktamro_run(3, argv);
        } catch (const RunEnd& end) {
            status = end.status;
        }
    }
    if (status != 0) state.SkipWithError("the run did not end with status 0");
}

void BM_WholeRun(benchmark::State& state) { whole_run(state, true); }
void BM_WholeRunNewReply(benchmark::State& state) { whole_run(state, false); }
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRunNewReply)->Unit(benchmark::kMicrosecond);

}  // namespace
