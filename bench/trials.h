#pragma once
// Repeated trials of one wall-time figure: the median decides, and the spread of the trials
// around it says how noisy the run was. A benchmark reports NAME (the median), NAME_min,
// NAME_max and NAME_trials.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench_trials {

class Trials {
 public:
  void Add(double v) { values_.push_back(v); }
  size_t Count() const { return values_.size(); }
  double Median() const {
    if (values_.empty()) return 0;
    std::vector<double> v = values_;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double Min() const { return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end()); }
  double Max() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }

  void Report(benchmark::State& state, const std::string& name) const {
    state.counters[name] = Median();
    state.counters[name + "_min"] = Min();
    state.counters[name + "_max"] = Max();
    state.counters[name + "_trials"] = static_cast<double>(Count());
  }

 private:
  std::vector<double> values_;
};

}  // namespace bench_trials
