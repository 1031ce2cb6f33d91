// The company profile: whether it counts as filled in, and saving (insert first, update after).
#include <gtest/gtest.h>

#include "admin/company.h"
#include "adminfixture.h"

namespace {

// A plain test with no database. GBK takes 1 byte per ASCII letter and 2 per Chinese character, so
// "三个字" is 6 bytes (false), "四个汉字" 8 (true), "abc三个" 3+4=7 (false) and "abcd三个" 8 (true).
TEST(CompanyTest, TheNameCountsAsSetFromEightGbkBytes) {
  const struct {
    QString name;
    bool set;
  } cases[] = {
      {QString(), false},
      {QStringLiteral("abcdefg"), false},
      {QStringLiteral("abcdefgh"), true},
      {QStringLiteral("三个字"), false},
      {QStringLiteral("四个汉字"), true},
      {QStringLiteral("abc三个"), false},
      {QStringLiteral("abcd三个"), true},
  };
  for (const auto& c : cases) {
    TCompany company;
    company.CompanyName = c.name;
    // The name is printed with a failing case.
    EXPECT_EQ(company.IsSet(), c.set) << c.name.toStdString();
  }
}

class CompanyDbTest : public AdminDbTest {};

TEST_P(CompanyDbTest, SaveInsertsTheRowThenUpdatesIt) {
  TCompany company;
  // This Load runs on an empty Company table.
  company.Load();  // no row yet: the fields stay as they are
  EXPECT_TRUE(company.CompanyName.isEmpty());
  EXPECT_FALSE(company.IsSet());

  company.CompanyName = QStringLiteral("东川机电有限公司");
  company.Manager = QStringLiteral("陈建国");
  company.Tel = QStringLiteral("0576-1");
  company.Fax = QStringLiteral("0576-2");
  company.Address = QStringLiteral("温岭市 88 号");
  company.Zip = QStringLiteral("317500");
  // The CRLF line break must come back unchanged when the profile is loaded.
  company.Profile = QStringLiteral("第一行\r\n第二行");
  // The flag is stored and read back; see the check on loaded.Updated.
  company.Updated = true;
  company.Save();
  EXPECT_EQ(count(QStringLiteral("select count(*) from Company")), 1);

  company.Tel = QStringLiteral("0576-9");
  // The second save must update the existing row, so the count stays 1.
  company.Save();
  EXPECT_EQ(count(QStringLiteral("select count(*) from Company")), 1);

  // A fresh object, so every compared value comes from the database.
  TCompany loaded;
  loaded.Load();
  EXPECT_EQ(loaded.Id, 0);
  EXPECT_EQ(loaded.CompanyName, company.CompanyName);
  EXPECT_EQ(loaded.Manager, company.Manager);
  EXPECT_EQ(loaded.Tel, QStringLiteral("0576-9"));
  EXPECT_EQ(loaded.Fax, company.Fax);
  EXPECT_EQ(loaded.Address, company.Address);
  EXPECT_EQ(loaded.Zip, company.Zip);
  EXPECT_EQ(loaded.Profile, company.Profile);
  EXPECT_TRUE(loaded.Updated);
  EXPECT_TRUE(loaded.IsSet());
}

INSTANTIATE_DB_TEST(CompanyDbTest);

}  // namespace
