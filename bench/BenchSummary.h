// What the benchmark executables share: a console reporter that also keeps each run's real time
// (CPU time, or real time for benchmarks that use it) per iteration, so main can print the ratios of the code under test to its floor.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class KeepingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark; otherwise the single run.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.error_occurred) {
        errors[run.run_name.str()] = run.error_message;
        continue;
      }
      // Benchmarks that wait on something else measure real time; the others CPU time, which
      // the rest of a busy machine disturbs less.
      const double ns = (run.run_name.time_type == "real_time"
                             ? run.GetAdjustedRealTime()
                             : run.GetAdjustedCPUTime()) *
                        Scale(run.time_unit);
      if (run.run_type == Run::RT_Aggregate || !nanos.count(run.run_name.str())) nanos[run.run_name.str()] = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Real time per iteration in ns; negative when the benchmark did not run.
  double Ns(const std::string& name) const {
    auto it = nanos.find(name);
    if (it == nanos.end()) it = nanos.find(name + "/real_time");
    return it == nanos.end() ? -1.0 : it->second;
  }
  std::map<std::string, double> nanos;
  std::map<std::string, std::string> errors;

private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }
};

// Runs the registered benchmarks; answers the reporter with their times. Unless the command line
// says otherwise, each benchmark is repeated and the repetitions of all of them are interleaved
// at random, so a code and its floor see the same load of the machine; medians are compared.
inline KeepingReporter RunAll(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) repetitions = true;
  static char kRepeat[] = "--benchmark_repetitions=9";
  static char kInterleave[] = "--benchmark_enable_random_interleaving=true";
  static char kAggregates[] = "--benchmark_report_aggregates_only=true";
  if (!repetitions) args.insert(args.end(), {kRepeat, kInterleave, kAggregates});
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [name, message] : reporter.errors) std::printf("%s: not measured: %s\n", name.c_str(), message.c_str());
  return reporter;
}

// "name: 1.23 x floor (target <= 1.5) met" on one line; false when the target is missed or a side
// did not run.
inline bool PrintRatio(const char* what, double code, double floor, double target) {
  if (code < 0 || floor <= 0) {
    std::printf("%-40s not measured\n", what);
    return false;
  }
  const double ratio = code / floor;
  std::printf("%-40s %8.2f x floor   (target <= %.1f: %s)\n", what, ratio, target, ratio <= target ? "met" : "MISSED");
  return ratio <= target;
}

}  // namespace bench
