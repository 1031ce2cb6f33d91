#pragma once
// Timing and reporting shared by the benchmark programs.
//
// Every figure is the processor time the process spent on the work (CLOCK_PROCESS_CPUTIME_ID),
// not the time on the wall clock: the machines these run on are shared, and a compile on the
// other core would otherwise show up as our slowness. The program and its baseline run
// alternately, several times each, and the best run of each side counts; the ratio of the two
// bests is what is judged against the goal.
//
// The last line of every benchmark program is its summary, one entry per ratio:
//   summary <program>: <name> <ratio> <goal> ok|MISSED|MISMATCH; ...
// MISMATCH means the two sides did not produce the same result, so the ratio says nothing.
// The program exits with 1 when any entry is not ok (bench/run-all relies on that).
#include <time.h>

#include <QDate>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline double cpuMsecs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Milliseconds of one run of `work`.
inline double timeOnce(const std::function<void()>& work) {
  const double start = cpuMsecs();
  work();
  return cpuMsecs() - start;
}

// Best of `runs` runs of `work`, in milliseconds; `prepare` runs untimed before each.
inline double bestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e100;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    best = std::min(best, timeOnce(work));
  }
  return best;
}

inline double bestOf(int runs, const std::function<void()>& work) { return bestOf(runs, {}, work); }

struct TPairTiming {
  double Ours = 0;
  double Baseline = 0;
  double Ratio() const { return Ours / Baseline; }
};

// The program's work and the baseline's, run in turn `runs` times each, so that a busy spell of
// the machine falls on both sides; the best run of each side.
inline TPairTiming bestOfPair(int runs, const std::function<void()>& prepareOurs, const std::function<void()>& ours,
                              const std::function<void()>& prepareBaseline, const std::function<void()>& baseline) {
  TPairTiming t{1e100, 1e100};
  for (int i = 0; i < runs; ++i) {
    if (prepareBaseline) prepareBaseline();
    t.Baseline = std::min(t.Baseline, timeOnce(baseline));
    if (prepareOurs) prepareOurs();
    t.Ours = std::min(t.Ours, timeOnce(ours));
  }
  return t;
}

inline TPairTiming bestOfPair(int runs, const std::function<void()>& ours, const std::function<void()>& baseline) {
  return bestOfPair(runs, {}, ours, {}, baseline);
}

// The program compares texts ignoring case. A needle without any character that has case
// (Chinese characters, digits, punctuation) finds the same rows either way, and a hand-written
// loop would then compare plainly; with letters it must ignore case as the program does.
inline Qt::CaseSensitivity caseRuleFor(QStringView needle) {
  for (QChar c : needle)
    if (c.toLower() != c || c.toUpper() != c || c.toCaseFolded() != c) return Qt::CaseInsensitive;
  return Qt::CaseSensitive;
}

// ---- values formatted by hand the way the program shows them (for baselines that start from
// typed values)

constexpr qint64 kMsecsPerDay = 86400000;
constexpr qint64 kJulianDayOf1970 = 2440588;

// Whole numbers without a point, the others with fifteen significant digits.
inline void AppendFloatText(QString& out, double v) {
  if (v == 0) {
    out += u'0';
  } else if (std::fabs(v) < 1e15 && std::trunc(v) == v) {
    out += QString::number(qint64(v));
  } else {
    out += QString::number(v, 'g', 15);
  }
}

// "yyyy-MM-dd", with " HH:mm:ss" when the time is not midnight; `ms` counts local wall-clock
// milliseconds since 1970-01-01 00:00 (years 1 to 9999).
inline void AppendDateTimeText(QString& out, qint64 ms) {
  qint64 days = ms / kMsecsPerDay, rest = ms % kMsecsPerDay;
  if (rest < 0) {
    rest += kMsecsPerDay;
    --days;
  }
  int y, m, d;
  QDate::fromJulianDay(days + kJulianDayOf1970).getDate(&y, &m, &d);
  char16_t text[19];
  const auto put = [&text](int at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) text[at + i] = char16_t(u'0' + value % 10);
  };
  put(0, y, 4);
  text[4] = u'-';
  put(5, m, 2);
  text[7] = u'-';
  put(8, d, 2);
  if (rest == 0) {
    out += QStringView(text, 10);
    return;
  }
  const int seconds = int(rest / 1000);
  text[10] = u' ';
  put(11, seconds / 3600, 2);
  text[13] = u':';
  put(14, seconds / 60 % 60, 2);
  text[16] = u':';
  put(17, seconds % 60, 2);
  out += QStringView(text, 19);
}

// A column of texts as a baseline keeps them when it should be as quick as it can be: all
// characters in one UTF-16 buffer, each text its start in it (the end is the next start).
class TTextColumn {
public:
  void Append(QStringView text) {
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
    ends_.push_back(chars_.size());
  }
  // UTF-8 as SQLite hands it out, decoded by Qt straight into the buffer.
  void AppendUtf8(const char* text, qsizetype bytes) {
    const size_t begin = chars_.size();
    chars_.resize(begin + size_t(bytes));  // UTF-16 never takes more units than UTF-8 bytes
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(chars_.data() + begin), QByteArrayView(text, bytes));
    chars_.resize(size_t(reinterpret_cast<char16_t*>(end) - chars_.data()));
    ends_.push_back(chars_.size());
  }
  void Reserve(size_t rows) { ends_.reserve(rows); }
  size_t Size() const { return ends_.size(); }
  QStringView At(size_t row) const {
    const size_t begin = row ? ends_[row - 1] : 0;
    return QStringView(chars_.data() + begin, qsizetype(ends_[row] - begin));
  }

private:
  std::vector<char16_t> chars_;
  std::vector<size_t> ends_;
};

// Collects the ratios of one benchmark program and prints the closing summary line.
class TBenchSummary {
public:
  explicit TBenchSummary(const char* program) : program_(program) {}

  // A timed measurement beside its baseline. `same` tells whether both sides produced the same
  // result (row counts, row orders, stored rows...): a ratio over different work is no ratio.
  void Time(const char* key, const char* what, const TPairTiming& t, double goal, bool same = true) {
    std::printf("%-46s %9.1f ms   baseline %9.1f ms   ratio %5.2f   goal <= %.1fx  %s\n", what, t.Ours, t.Baseline,
                t.Ratio(), goal, verdict(t.Ratio(), goal, same));
    add(key, t.Ratio(), goal, same);
  }

  // A ratio that is not a time (memory, say).
  void Ratio(const char* key, const char* what, double ours, double baseline, const char* unit, double goal) {
    std::printf("%-46s %9.1f %-2s   baseline %9.1f %-2s   ratio %5.2f   goal <= %.1fx  %s\n", what, ours, unit,
                baseline, unit, ours / baseline, goal, verdict(ours / baseline, goal, true));
    add(key, ours / baseline, goal, true);
  }

  // A time printed for finding where the time goes, judged against nothing.
  static void Info(const char* what, double ms) { std::printf("%-46s %9.1f ms\n", what, ms); }

  // Reports a result that differs between the two sides (the entry it belongs to says MISMATCH).
  static bool Same(bool same, const QString& detail) {
    if (!same) std::printf("  MISMATCH: %s\n", qPrintable(detail));
    return same;
  }

  // Prints the summary line and returns the exit code of the program.
  int Finish() const {
    std::string line = std::string("summary ") + program_ + ":";
    bool allOk = !entries_.empty();
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      char buffer[200];
      std::snprintf(buffer, sizeof buffer, "%s %s %.2f %.1f %s", i ? ";" : "", e.Key.c_str(), e.RatioValue, e.Goal,
                    e.Verdict);
      line += buffer;
      allOk = allOk && std::string(e.Verdict) == "ok";
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return allOk ? 0 : 1;
  }

private:
  struct Entry {
    std::string Key;
    double RatioValue;
    double Goal;
    const char* Verdict;
  };

  static const char* verdict(double ratio, double goal, bool same) {
    if (!same) return "MISMATCH";
    return ratio <= goal ? "ok" : "MISSED";
  }

  void add(const char* key, double ratio, double goal, bool same) {
    entries_.push_back({key, ratio, goal, verdict(ratio, goal, same)});
  }

  const char* program_;
  std::vector<Entry> entries_;
};
