#pragma once
// The test command runs every benchmark once with BENCH_SMOKE=1 in the environment, so that a
// benchmark that stops building or running fails the suite. Targets and ratios are bench/run's;
// a smoke run only has to finish without an error.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench_smoke {

inline bool On() {
  const char* v = std::getenv("BENCH_SMOKE");
  return v && *v && std::strcmp(v, "0") != 0;
}

// A fixed iteration count, or one when smoking.
inline int Runs(int n) { return On() ? 1 : n; }

// The console's report, counting the runs that ended with an error (SkipWithError): a
// benchmark that cannot measure what it should fails its program.
class ErrorCounter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) errors += r.error_occurred ? 1 : 0;
    ConsoleReporter::ReportRuns(runs);
  }
  int errors = 0;
};

// Runs the benchmarks the flags select; non-zero when one of them failed.
inline int RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ErrorCounter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.errors == 0 ? 0 : 1;
}

}  // namespace bench_smoke
