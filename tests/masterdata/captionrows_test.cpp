// Storing the caption rows: all rows in one transaction, so a refused row leaves every caption
// as it was, in the database and in the settings held in memory.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "admin/adminfixture.h"
#include "admin/keyvalue.h"
#include "data/errors.h"
#include "masterdata/captionrows.h"

namespace {

class CaptionRowsTest : public AdminDbTest {
protected:
  // DDL straight to the driver: PostgreSQL cannot prepare it.
  static void ddl(const QString& sql) {
    QSqlQuery q(Database->Connection());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  }
  // The database refuses the caption "坏", as it would refuse any write it cannot take.
  void refuseBadCaption() {
    if (IsPostgres()) {
      ddl(QStringLiteral(
          "create function mc_refuse_caption() returns trigger language plpgsql as $$ begin "
          "if new.Vstr = '坏' then raise exception 'caption refused'; end if; return new; end $$"));
      ddl(QStringLiteral("create trigger mc_refuse_caption before update on keyvalue for each row "
                                       "execute function mc_refuse_caption()"));
    } else {
      ddl(QStringLiteral("create trigger mc_refuse_caption before update on keyvalue "
                                       "when new.Vstr = '坏' begin select raise(abort, 'caption refused'); end"));
    }
  }
  static QString stored(int key) {
    return scalar(QStringLiteral("select Vstr from keyvalue where KeyId=:K"), {DBParam(QStringLiteral("K"), key)}).toString();
  }
};

TEST_P(CaptionRowsTest, ARefusedRowLeavesEveryCaptionAsItWas) {
  refuseBadCaption();
  TCaptionRows rows = BomCaptionRows();
  ASSERT_EQ(rows.size(), 3);
  const QString first = stored(1031);
  rows[0].Value = QStringLiteral("颜色");
  rows[1].Value = QStringLiteral("坏");
  rows[2].Value = QStringLiteral("尺寸");
  EXPECT_THROW(SaveCaptionRows(rows), EError);
  EXPECT_EQ(stored(1031), first);
  EXPECT_EQ(Settings->GetStr(1031), first);

  rows[1].Value = QString();
  SaveCaptionRows(rows);
  EXPECT_EQ(stored(1031), QStringLiteral("颜色"));
  EXPECT_EQ(stored(1032), QString());
  EXPECT_FALSE(scalar(QStringLiteral("select Vstr from keyvalue where KeyId=1032")).isNull());
  EXPECT_EQ(Settings->GetStr(1033), QStringLiteral("尺寸"));
}

// The price row of materials is fixed: it is shown but never stored.
TEST_P(CaptionRowsTest, TheMaterialPriceRowIsNeverStored) {
  TCaptionRows rows = MaterialCaptionRows();
  ASSERT_EQ(rows.size(), 13);
  EXPECT_EQ(rows.at(8).FieldName, QStringLiteral("Price"));
  EXPECT_FALSE(rows.at(8).Editable());
  const int before = count(QStringLiteral("select count(*) from keyvalue"));
  rows[8].Value = QStringLiteral("单价");
  SaveCaptionRows(rows);
  EXPECT_EQ(count(QStringLiteral("select count(*) from keyvalue where Vstr='单价' or Vstr='不可更改'")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from keyvalue")), before);
}

INSTANTIATE_DB_TEST(CaptionRowsTest);

}  // namespace
