#pragma once
// Timing and reporting shared by the benchmark programs: every figure is the best of several
// runs and is printed beside its same-run baseline as a ratio against the goal.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

// Best of `runs` runs of `work`, in milliseconds; `prepare` runs untimed before each.
inline double bestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e100;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    QElapsedTimer t;
    t.start();
    work();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

inline double bestOf(int runs, const std::function<void()>& work) { return bestOf(runs, {}, work); }

inline void report(const char* what, double ours, double baseline, double goal) {
  const double ratio = ours / baseline;
  std::printf("%-44s %9.1f ms   baseline %9.1f ms   ratio %5.2f   goal <= %.1fx  %s\n", what, ours, baseline, ratio,
              goal, ratio <= goal ? "ok" : "MISSED");
}
