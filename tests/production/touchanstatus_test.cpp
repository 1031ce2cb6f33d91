// The status model: which orders each list takes, and which status commands the order list's
// popup offers for an order.
#include <gtest/gtest.h>

#include "production/touchanstatus.h"

namespace {

// The four status texts, in the same column order as each Case's takes array.
const QString kStatuses[] = {TouchanStatus::NotStarted, TouchanStatus::Running, TouchanStatus::Paused,
                             TouchanStatus::Completed};

TEST(TouchanStatusTest, EachReaderTakesItsStatuses) {
  struct Case {
    TTouchanReader reader;
    const char* name;
    bool takes[4];  // not started, 执行, 暂停, 完工
  };
  // The document pickers and the requirement list take only running orders, and history takes only
  // completed ones. The order list takes every status except completed, and progress takes all
  // four.
  const Case cases[] = {
      {TTouchanReader::OrderList, "order list", {true, true, true, false}},
      {TTouchanReader::DocumentPicker, "document pickers", {false, true, false, false}},
      {TTouchanReader::RequirementList, "requirement list", {false, true, false, false}},
      {TTouchanReader::History, "history", {false, false, false, true}},
      {TTouchanReader::Progress, "progress", {true, true, true, true}},
  };
  // Checks every reader against every status, 20 checks in all, and names both the reader and the
  // status on a failure.
  for (const Case& c : cases)
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(ReaderTakes(c.reader, kStatuses[s]), c.takes[s]) << c.name << " / '" << kStatuses[s].toStdString() << "'";
}

TEST(TouchanStatusTest, PauseOnlyInExecutionAndStartExactlyWhenPauseIsNot) {
  struct Case {
    QString status;
    bool start, pause;
  };
  const Case cases[] = {{TouchanStatus::NotStarted, true, false},
                        {TouchanStatus::Running, false, true},
                        {TouchanStatus::Paused, true, false},
                        {TouchanStatus::Completed, true, false},
                        {QStringLiteral("执行 "), true, false}};  // only the exact text counts
  // Finish is enabled for every status in the table, including the malformed one.
  for (const Case& c : cases) {
    // In every case Start is the negation of Pause.
    const TTouchanActions a = EnabledActions(c.status);
    EXPECT_EQ(a.Start, c.start) << c.status.toStdString();
    EXPECT_EQ(a.Pause, c.pause) << c.status.toStdString();
    EXPECT_TRUE(a.Finish) << c.status.toStdString();
  }
}

TEST(TouchanStatusTest, OnlyTheFourStatusTextsAreStatuses) {
  for (const QString& s : kStatuses) EXPECT_TRUE(IsTouchanStatus(s)) << s.toStdString();
  // Near misses are rejected: a different word, a blank, a trailing space and another word.
  for (const char* s : {"完成", " ", "执行 ", "返工"}) EXPECT_FALSE(IsTouchanStatus(QString::fromUtf8(s))) << s;
}

}  // namespace
