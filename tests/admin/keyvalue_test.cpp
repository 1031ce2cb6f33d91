// The settings store: typed reads with null defaults, a missing key's row created on first use,
// setters that write all four value columns, and reads served from the held rows.
#include <gtest/gtest.h>

#include <functional>

#include "admin/keyvalue.h"
#include "adminfixture.h"
#include "data/sql/datalayer.h"

namespace {

class KeyValueTest : public AdminDbTest {
protected:
  // Row keeps the four value columns as raw QVariants, so a test can tell a null column from an
  // empty string or a zero.
  struct Row {
    QVariant vint, vstr, vfloat, vbool;
  };
  // row reads one key's row straight from the table through the shared record set, not through
  // Settings' held rows. It expects exactly one row, and it closes the dataset so the next Open
  // starts clean.
  static Row row(int key) {
    SharedRecordSet->Open(QStringLiteral("select Vint, Vstr, Vfloat, Vbool from keyvalue where KeyId=:KeyId"),
                          {DBParam(QStringLiteral("KeyId"), key)});
    TDataSet* ds = SharedRecordSet->DataSet();
    EXPECT_EQ(ds->RecordCount(), 1) << key;
    Row r{ds->Fields(0)->Value(), ds->Fields(1)->Value(), ds->Fields(2)->Value(), ds->Fields(3)->Value()};
    ds->Close();
    return r;
  }
  // rows counts a key's rows, so a test can see that the first use created exactly one row and no
  // duplicate.
  static int rows(int key) {
    return count(QStringLiteral("select count(*) from keyvalue where KeyId=:KeyId"), {DBParam(QStringLiteral("KeyId"), key)});
  }
};

TEST_P(KeyValueTest, AMissingKeyGetsARowWithNullValuesThatReadAsDefaults) {
  // Deleting the row makes key 1 missing, so the GetBool that follows is its first use and has to
  // create the row.
  Database->Execute(QStringLiteral("delete from keyvalue where KeyId=1"));
  EXPECT_FALSE(Settings->GetBool(1));  // no tip of the day then
  const Row r = row(1);
  EXPECT_TRUE(r.vint.isNull());
  EXPECT_TRUE(r.vstr.isNull());
  EXPECT_TRUE(r.vfloat.isNull());
  EXPECT_TRUE(r.vbool.isNull());
  // Null columns read as the type's default: 0 for an int and an empty QString for a string.
  EXPECT_EQ(Settings->GetInt(1), 0);
  EXPECT_EQ(Settings->GetStr(1), QString());
  EXPECT_EQ(rows(1), 1);
}

TEST_P(KeyValueTest, EverySetterWritesAllFourColumns) {
  struct Case {
    const char* what;
    std::function<void(TKeyValue2&)> set;
    int vint;
    QString vstr;
    bool vbool;
  };
  // Each case holds the setter's label, the call, and the Vint, Vstr and Vbool expected
  // afterwards. Vfloat is expected to be 0 in every case.
  const Case cases[] = {
      {"SetInt", [](TKeyValue2& s) { s.SetInt(101, 2); }, 2, QString(), true},
      {"SetStr", [](TKeyValue2& s) { s.SetStr(101, QStringLiteral("颜色")); }, 0, QStringLiteral("颜色"), true},
      {"SetBool false", [](TKeyValue2& s) { s.SetBool(101, false); }, 0, QString(), false},
      {"SetBool true", [](TKeyValue2& s) { s.SetBool(101, true); }, 0, QString(), true},
  };
  for (const Case& c : cases) {
    // The row is rebuilt from scratch, and closing Settings' dataset makes its next call read the
    // table again.
    Database->Execute(QStringLiteral("delete from keyvalue where KeyId=101"));
    Settings->DataSet()->Close();
    Settings->SetStr(101, QStringLiteral("before"));  // every column holds something else first
    // The direct update puts 7 and 1.5 into the columns SetStr left. The Close after it means a
    // setter that skipped a column would leave 7 or 1.5 behind, and the checks below would catch
    // it.
    Database->Execute(QStringLiteral("update keyvalue set Vint=7, Vfloat=1.5 where KeyId=101"));
    Settings->DataSet()->Close();
    c.set(*Settings);
    const Row r = row(101);
    EXPECT_EQ(r.vint.toInt(), c.vint) << c.what;
    EXPECT_EQ(r.vstr.toString(), c.vstr) << c.what;
    // Vstr must not be null even when the expected text is empty, so SetInt and SetBool write an
    // empty string rather than null.
    EXPECT_FALSE(r.vstr.isNull()) << c.what;
    EXPECT_EQ(r.vfloat.toDouble(), 0.0) << c.what;
    EXPECT_EQ(r.vbool.toBool(), c.vbool) << c.what;
    // The held row says the same.
    EXPECT_EQ(Settings->GetInt(101), c.vint) << c.what;
    EXPECT_EQ(Settings->GetStr(101), c.vstr) << c.what;
    EXPECT_EQ(Settings->GetBool(101), c.vbool) << c.what;
  }
}

TEST_P(KeyValueTest, ASetterOnAMissingKeyCreatesTheRowOnce) {
  // Nothing sets key 4711 beforehand, so this setter is its first use.
  Settings->SetInt(4711, 5);
  EXPECT_EQ(rows(4711), 1);
  EXPECT_EQ(row(4711).vint.toInt(), 5);
}

TEST_P(KeyValueTest, ReadsAfterTheFirstComeFromTheHeldRows) {
  // This first read of 1003 loads the held rows. The expected text comes from the data the fixture
  // sets up.
  EXPECT_EQ(Settings->GetStr(1003), QStringLiteral("货号"));
  // The table changes behind Settings' back, so an unchanged result shows the second read came
  // from memory.
  Database->Execute(QStringLiteral("update keyvalue set Vstr='Art' where KeyId=1003"));
  EXPECT_EQ(Settings->GetStr(1003), QStringLiteral("货号"));  // no new query

  // A new TKeyValue2 holds no rows yet, so it queries the table and sees the direct update.
  TKeyValue2 fresh;
  EXPECT_EQ(fresh.GetStr(1003), QStringLiteral("Art"));

  Settings->SetStr(1003, QStringLiteral("编号"));  // writes through to the database and the held row
  EXPECT_EQ(Settings->GetStr(1003), QStringLiteral("编号"));
  // A second fresh instance shows that SetStr reached the table and not only the held row.
  TKeyValue2 another;
  EXPECT_EQ(another.GetStr(1003), QStringLiteral("编号"));
}

INSTANTIATE_DB_TEST(KeyValueTest);

}  // namespace
