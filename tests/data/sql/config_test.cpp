// Connection configuration: the scrambling of secrets, the ini file, the settings of [db] and
// the connection strings built from them, the client alias file and the look-up over HTTP.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "data/sql/dbconfiger.h"
#include "data/sql/dipclient.h"
#include "data/errors.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "data/sql/scramble.h"
#include "support/productinfo.h"
#include "testsupport/scriptedprompter.h"

namespace {

QByteArray gbk(const QString& text) { return TIniFile::Encode(text); }

// A file that cannot be opened reads as an empty array, so a missing file compares like an empty
// one.
QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // Truncate drops what an earlier loop round wrote to the same cfg.ini.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

bool ownerOnly(const QString& path) {
  const QFile::Permissions p = QFileInfo(path).permissions();
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  // True only when the owner may both read and write and no group or other permission bit of any
  // kind is set.
  return (p & others) == 0 && (p & QFile::ReadOwner) && (p & QFile::WriteOwner);
}

// Every test pretends the program is <tmp>/mochuan, so cfg.ini and the alias file land there.
class ConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Points the program path into the temporary folder, so ConfigFile and ClientAliasFile resolve
    // there.
    SetProgramPathForTests(dir.filePath(QStringLiteral("mochuan")));
  }
  void TearDown() override { SetProgramPathForTests(QString()); }

  QString path(const QString& name) const { return dir.filePath(name); }
  QString cfg() const { return ConfigFile(); }

  QTemporaryDir dir;
  // Collects the messages shown to the user; tests check that it stays empty or holds one expected
  // text.
  ScriptedPrompter prompter;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scramble

TEST(ScrambleTest, IsItsOwnInverseAndKeepsTheLength) {
  QByteArray everyByte;
  // All 256 byte values, including zero and the bytes above 0x7F.
  for (int b = 0; b < 256; ++b) everyByte.append(static_cast<char>(b));
  const QByteArray inputs[] = {QByteArray(), QByteArray("a"), QByteArray("tulipnet"),
                               gbk(QStringLiteral("服务器密码 with ASCII")), everyByte};
  // For each input, including the empty one, the output keeps the length, and a second Scramble
  // restores the input.
  for (const QByteArray& in : inputs) {
    const QByteArray once = Scramble(in);
    ASSERT_EQ(once.size(), in.size());
    EXPECT_EQ(Scramble(once), in);
    for (int i = 0; i < in.size(); ++i)  // only the low four bits may change
      EXPECT_EQ((once[i] ^ in[i]) & 0xF0, 0) << "byte " << i;
  }
  EXPECT_TRUE(Scramble(QByteArray()).isEmpty());
  EXPECT_NE(Scramble(QByteArray("tulipnet")), QByteArray("tulipnet"));
}

// Configuration files written by earlier versions must stay readable: the key is fixed.
TEST(ScrambleTest, KeepsTheStoredFormOfEarlierFiles) {
  EXPECT_EQ(Scramble(QByteArray("tulipnet")), QByteArray("u|hnwn`t"));
  EXPECT_EQ(Scramble(QByteArray("0123456789")), QByteArray("18643537?0"));
}

TEST(ScrambleTest, TextIsScrambledAsGbkBytes) {
  const QString text = QStringLiteral("数据库口令Ab1");
  // The text overload scrambles the encoded bytes of the text, and Unscramble decodes back to the
  // same text.
  EXPECT_EQ(Scramble(text), Scramble(gbk(text)));
  EXPECT_EQ(Unscramble(Scramble(text)), text);
  // Empty bytes give a null QString.
  EXPECT_EQ(Unscramble(QByteArray()), QString());
}

// ---------------------------------------------------------------------------------------------
// TIniFile

TEST_F(ConfigTest, IniRoundTripsChineseNamesAndValuesAsGbk) {
  {
    // The file does not exist yet; writes stay in memory until UpdateFile.
    TIniFile ini(cfg());
    EXPECT_FALSE(ini.Exists());
    ini.WriteString(QStringLiteral("登录"), QStringLiteral("上次用户"), QStringLiteral("张三"));
    ini.WriteInteger(QStringLiteral("db"), QStringLiteral("mssqlPort"), -17);
    ini.WriteBool(QStringLiteral("db"), QStringLiteral("defaultCon"), false);
    // WriteRaw stores the bytes as given, trailing blank included.
    ini.WriteRaw(QStringLiteral("db"), QStringLiteral("raw"), QByteArray("ends with blank "));
    ASSERT_TRUE(ini.UpdateFile());
  }
  // A new file gets sections in the order they were first written, false stored as 0, no blanks
  // around '=' and LF line ends.
  EXPECT_EQ(readBytes(cfg()), gbk(QStringLiteral("[登录]\n上次用户=张三\n[db]\nmssqlPort=-17\ndefaultCon=0\n"
                                                 "raw=ends with blank \n")));
  const TIniFile ini(cfg());
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadString(QStringLiteral("登录"), QStringLiteral("上次用户")), QStringLiteral("张三"));
  // Section and key names are matched regardless of case.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("DB"), QStringLiteral("MSSQLPORT"), 0), -17);
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true));
  EXPECT_EQ(ini.ReadRaw(QStringLiteral("db"), QStringLiteral("raw")), QByteArray("ends with blank "));
  // ReadRaw keeps the trailing blank that ReadString trims away.
  EXPECT_EQ(ini.ReadString(QStringLiteral("db"), QStringLiteral("raw")), QStringLiteral("ends with blank"));
}

TEST_F(ConfigTest, IniKeepsWhatItDoesNotTouch) {
  // A hand-written file with CRLF, a comment, blanks around '=', a key the program does not know
  // and a blank line between sections.
  writeBytes(cfg(),
             "; written by hand\r\n"
             "[db]\r\n"
             "mssqlServer = old\r\n"
             "unknownKey=kept\r\n"
             "\r\n"
             "[Login]\r\n"
             "LastLoginId=sa\r\n");
  TIniFile ini(cfg());
  // Written with other letter case than the file's "[db]" and "mssqlServer", so the match ignores
  // case.
  ini.WriteString(QStringLiteral("DB"), QStringLiteral("MssqlServer"), QStringLiteral("new"));
  ini.WriteString(QStringLiteral("db"), QStringLiteral("mssqlDb"), QStringLiteral("prod"));
  ini.WriteString(QStringLiteral("publish"), QStringLiteral("b"), QStringLiteral("x"));
  ASSERT_TRUE(ini.UpdateFile());
  // The key keeps its place and spelling of the section, a new key goes to the end of its
  // section (before the blank separator), a new section to the end; CRLF stays CRLF.
  EXPECT_EQ(readBytes(cfg()),
            QByteArray("; written by hand\r\n"
                       "[db]\r\n"
                       "MssqlServer=new\r\n"
                       "unknownKey=kept\r\n"
                       "mssqlDb=prod\r\n"
                       "\r\n"
                       "[Login]\r\n"
                       "LastLoginId=sa\r\n"
                       "[publish]\r\n"
                       "b=x\r\n"));
}

TEST_F(ConfigTest, IniDeletesKeysAndSections) {
  // [a] holds k twice, and [A] matches [a] once case is ignored.
  writeBytes(cfg(), "[a]\nk=1\nk=2\nother=3\n[b]\nk=4\n[A]\nk=5\n");
  TIniFile ini(cfg());
  // Both k lines of [a] are removed, not only the first one found.
  ini.DeleteKey(QStringLiteral("a"), QStringLiteral("K"));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("a"), QStringLiteral("k")));  // no older duplicate resurfaces
  EXPECT_EQ(ini.ReadString(QStringLiteral("b"), QStringLiteral("k")), QStringLiteral("4"));
  // The written file keeps only [b], so EraseSection also drops the differently cased [A].
  ini.EraseSection(QStringLiteral("a"));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("a")));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(readBytes(cfg()), QByteArray("[b]\nk=4\n"));
}

TEST_F(ConfigTest, IniReadsWhatItCanOfDamagedFiles) {
  // The array holds a NUL byte, so its length is taken from sizeof minus the terminator; a length
  // up to the first NUL would cut the content short.
  static const char kBinary[] = "[db]\n\x00\xff\xfe\x81=\x01\nk=v\n";
  struct Case {
    const char* what;
    QByteArray content;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the key is not found
  };
  // Within one section the first duplicate key wins, but a repeated section adds its keys. A '['
  // line without ']' ends the current section without opening one. Keys before any section are
  // dropped.
  const Case cases[] = {
      {"garbage lines", "@@@\nno equals sign\n[db]\n===\njunk\nk=v\n", "db", "k", "v"},
      {"first duplicate wins", "[db]\nk=first\nk=second\n", "db", "k", "first"},
      {"duplicate sections", "[db]\na=1\n[x]\n[db]\nk=later\n", "db", "k", "later"},
      {"missing ']' ends the section", "[db]\nk=1\n[broken\nj=2\n", "db", "j", nullptr},
      {"missing ']' is no section", "[broken\nj=2\n", "broken", "j", nullptr},
      {"key before any section", "k=1\n[db]\n", "db", "k", nullptr},
      {"binary bytes", QByteArray(kBinary, sizeof kBinary - 1), "db", "k", "v"},
      {"CRLF", "[db]\r\nk=v\r\n", "db", "k", "v"},
      {"no final line break", "[db]\nk=v", "db", "k", "v"},
      {"blanks around everything", "  [ db ]  \n  k  =  v  \n", "db", "k", "v"},
      {"value with '='", "[db]\nk=a=b\n", "db", "k", "a=b"},
      {"comment lines", "[db]\n;k=no\n#k=no\nk=yes\n", "db", "k", "yes"},
      {"byte-order mark", "\xEF\xBB\xBF[db]\nk=v\n", "db", "k", "v"},
      {"lone CR lines", "[db]\rk=v\r", "db", nullptr, nullptr},
      // GBK names: a trail byte may be ']' (乚 is 81 5D) or an ASCII letter (丄 81 41, 乤 81 61),
      // and U+3000 is a blank to trim.
      {"']' as a trail byte", gbk(QStringLiteral("[乚]\nk=v\n")), "乚", "k", "v"},
      {"letters as trail bytes", gbk(QStringLiteral("[db]\n丄=1\n乤=2\n")), "db", "乤", "2"},
      {"a name ending in half a character", gbk(QStringLiteral("[db]\n甲")) + "\x81=1\n" + gbk(QStringLiteral("乙=2\n")),
       "db", "乙", "2"},
      {"ideographic blanks", gbk(QStringLiteral("[\u3000区\u3000]\n\u3000键\u3000=v\n")), "区", "键", "v"},
  };
  for (const Case& c : cases) {
    writeBytes(cfg(), c.content);
    const TIniFile ini(cfg());
    // Each row's content is parsed first, so rows with no key still run the parser.
    if (!c.key) continue;  // only: it must not crash
    const QString section = QString::fromUtf8(c.section);
    const QString key = QString::fromUtf8(c.key);
    // ValueExists is checked apart from ReadString, so a found key with an empty value is told
    // apart from a missing one.
    const bool found = ini.ValueExists(section, key);
    EXPECT_EQ(found, c.expected != nullptr) << c.what;
    if (c.expected) EXPECT_EQ(ini.ReadString(section, key), QString::fromUtf8(c.expected)) << c.what;
  }
}

TEST_F(ConfigTest, IniNumbersAndFlagsFallBackToTheDefault) {
  // n has blanks around 42; bad and hex are not plain decimal; empty has no value.
  writeBytes(cfg(), "[s]\nn= 42 \nbad=4x\nhex=0x10\nempty=\nt=true\nz=0\nword=maybe\n");
  const TIniFile ini(cfg());
  const QString s = QStringLiteral("s");
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("n"), 7), 42);
  // Only a plain decimal, blanks trimmed, is taken; "4x", "0x10", an empty value and an absent key
  // all give the default 7.
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("bad"), 7), 7);
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("hex"), 7), 7);
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("empty"), 7), 7);
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("absent"), 7), 7);
  EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("t"), false));
  // A nonzero number reads as true and 0 as false.
  EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("n"), false));
  EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("z"), true));
  EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("word"), true));
  EXPECT_EQ(ini.ReadString(s, QStringLiteral("absent"), QStringLiteral("def")), QStringLiteral("def"));
}

// Start-up looks up a dozen keys, and a configuration file may have grown to many megabytes: each
// line is parsed once when the file is read and once when written, never again per look-up.
TEST_F(ConfigTest, IniParsesEachLineOnceNotPerLookUp) {
  // One header, 500 filler keys and the two lines of the second section: 503 lines in all.
  QByteArray content = "[db]\n";
  for (int i = 0; i < 500; ++i) content += "filler" + QByteArray::number(i) + "=" + gbk(QStringLiteral("值")) + "\n";
  content += gbk(QStringLiteral("[登录]\nLastLoginId=张三\n"));
  writeBytes(cfg(), content);

  // ParsedLineCount is a static counter shared by all instances, so the test compares differences
  // from this value.
  const qint64 before = TIniFile::ParsedLineCount();
  TIniFile ini(cfg());
  EXPECT_EQ(TIniFile::ParsedLineCount() - before, 503);
  const QString db = QStringLiteral("DB");
  const QString login = QStringLiteral("登录");
  // Each round makes five look-ups, 500 in all, and the counter must not move, so look-ups use the
  // lines parsed at load.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(ini.ReadString(login, QStringLiteral("lastloginid")), QStringLiteral("张三"));
    EXPECT_EQ(ini.ReadRaw(db, QStringLiteral("filler499")), gbk(QStringLiteral("值")));
    EXPECT_FALSE(ini.ValueExists(db, QStringLiteral("absent")));
    EXPECT_TRUE(ini.SectionExists(login));
    // filler0 holds text that is no number, so the default -1 is returned.
    EXPECT_EQ(ini.ReadInteger(db, QStringLiteral("filler0"), -1), -1);
  }
  EXPECT_EQ(TIniFile::ParsedLineCount() - before, 503);

  // Changes keep the parsed lines in step: a key added in the middle shifts the rest.
  ini.WriteString(db, QStringLiteral("mssqlServer"), QStringLiteral("srv"));       // one new line
  ini.WriteString(login, QStringLiteral("LastLoginId"), QStringLiteral("李四"));   // one replaced
  ini.DeleteKey(db, QStringLiteral("filler1"));
  // The added key and the replaced value each parse one line, 503 + 2 = 505; the deletion parses
  // none.
  EXPECT_EQ(TIniFile::ParsedLineCount() - before, 505);
  EXPECT_EQ(ini.ReadString(QStringLiteral("db"), QStringLiteral("MSSQLSERVER")), QStringLiteral("srv"));
  EXPECT_EQ(ini.ReadString(login, QStringLiteral("LastLoginId")), QStringLiteral("李四"));
  EXPECT_FALSE(ini.ValueExists(db, QStringLiteral("filler1")));
  ASSERT_TRUE(ini.UpdateFile());
  const QByteArray written = readBytes(cfg());
  // The new key goes after the last filler of [db] and before the next section header.
  EXPECT_TRUE(written.endsWith(gbk(QStringLiteral("filler499=值\nmssqlServer=srv\n[登录]\nLastLoginId=李四\n"))));
  EXPECT_FALSE(written.contains("filler1="));
  // 500 filler lines lose filler1 and gain mssqlServer, staying at 500; with two headers and
  // LastLoginId that makes 503.
  EXPECT_EQ(written.count('\n'), 503);
}

TEST_F(ConfigTest, IniRefusesLineBreaksInNamesAndValues) {
  TIniFile ini(cfg());
  // A line break in a value would start a new key line (b=c) in the file, so WriteString throws
  // EError and stores nothing.
  EXPECT_THROW(ini.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("a\nb=c")), EError);
  EXPECT_THROW(ini.WriteString(QStringLiteral("d\rb"), QStringLiteral("k"), QStringLiteral("v")), EError);
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("db"), QStringLiteral("k")));
}

TEST_F(ConfigTest, IniFileIsReplacedWholeAndReadableByTheOwnerOnly) {
  writeBytes(cfg(), "[db]\nk=old\n");
  // The file starts out readable by group and others; after UpdateFile it is owner-only, so the
  // permissions are not carried over.
  QFile::setPermissions(cfg(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  TIniFile ini(cfg());
  ini.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("new"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_TRUE(ownerOnly(cfg()));
  // Hidden files are listed too: only cfg.ini is left, with no temporary or backup file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cfg.ini")});

  TIniFile nowhere(path(QStringLiteral("missing/folder/cfg.ini")));
  nowhere.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("v"));
  // With the parent folders missing, UpdateFile reports failure.
  EXPECT_FALSE(nowhere.UpdateFile());
}

// A file that exists but cannot be read must not be overwritten by a (then empty) copy.
TEST_F(ConfigTest, IniNeverClobbersAFileItCouldNotRead) {
  // A folder named cfg.ini exists but cannot be read as a file.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cfg.ini")));
  TIniFile ini(cfg());
  ini.WriteString(QStringLiteral("db"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_TRUE(QFileInfo(cfg()).isDir());
}

// ---------------------------------------------------------------------------------------------
// Program folder and product strings

TEST_F(ConfigTest, DefaultDatabaseFileIsTheProgramWithSuffixDb) {
  // Only the last suffix is replaced (prod.v2.bin becomes prod.v2.db), dots in folder names stay,
  // and a name without a suffix gets .db added.
  const struct {
    const char* program;
    const char* database;
  } cases[] = {{"/opt/app/mochuan", "/opt/app/mochuan.db"},
               {"/opt/app/prod.exe", "/opt/app/prod.db"},
               {"/opt/my.app/prod.v2.bin", "/opt/my.app/prod.v2.db"}};
  for (const auto& c : cases) {
    SetProgramPathForTests(QLatin1String(c.program));
    EXPECT_EQ(DefaultDatabaseFile(), QLatin1String(c.database));
    EXPECT_EQ(ConfigFile(), QFileInfo(QLatin1String(c.program)).absolutePath() + QStringLiteral("/cfg.ini"));
  }
}

// Without cfg.ini the build string stands bare. With cfg.ini it is put in parentheses, with the b
// value of [publish] added inside.
TEST_F(ConfigTest, BuildTakesThePublishedSuffixWhenCfgIniExists) {
  const struct {
    const char* what;
    const char* content;  // nullptr: no cfg.ini
    const char* build;
  } cases[] = {{"no cfg.ini", nullptr, "Build071113"},
               {"no [publish]", "[db]\nproviderIdx=1\n", "(Build071113)"},
               {"[publish] without b", "[publish]\nx=1\n", "(Build071113)"},
               {"b given", "[publish]\nb=.42\n", "(Build071113.42)"}};
  for (const auto& c : cases) {
    QFile::remove(cfg());
    if (c.content) writeBytes(cfg(), c.content);
    // Product strings are reset before each row, so an earlier row's suffix cannot carry over.
    SetProductStrings();
    ApplyPublishedBuild(cfg());
    EXPECT_EQ(ProductInfo().Build, QLatin1String(c.build)) << c.what;
  }
  EXPECT_EQ(ProductInfo().Name, QStringLiteral("墨川生产管理系统"));
  EXPECT_EQ(ProductInfo().Edition, QStringLiteral("单机版 1.2.71113"));
  EXPECT_FALSE(ProductInfo().Code.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// TDBConfiger

TEST_F(ConfigTest, SettingsDefaultWithoutCfgIni) {
  // Construction reads cfg.ini; with no file every field keeps its default.
  TDBConfiger c;
  EXPECT_EQ(c.mssqlPort, 5432);
  EXPECT_EQ(c.providerIdx, TDBConfiger::PostgresProvider);
  EXPECT_TRUE(c.defaultCon);
  EXPECT_FALSE(c.smartConnect);
  EXPECT_EQ(c.defaultPw, QStringLiteral("tulipnet"));
  for (const QString* s : {&c.mssqlServer, &c.mssqlDb, &c.mssqlUser, &c.mssqlPw, &c.jetfile, &c.jetUser,
                           &c.jetPw, &c.dipUrl, &c.dipUser})
    EXPECT_TRUE(s->isEmpty());
  // No stored string: the first attempt fails and the dialog opens.
  EXPECT_EQ(c.ConnectionString(), QString());
  EXPECT_FALSE(QFile::exists(cfg()));  // reading creates nothing
}

TEST_F(ConfigTest, SettingsAreReadWithSecretsUnscrambled) {
  // The section is written as [DB] and found as db. Secrets are stored scrambled and come back as
  // plain text.
  QByteArray content = "[DB]\nmssqlServer=db.example\nmssqlPort=6543\nmssqlDb=mochuan\nmssqlUser=app\n";
  content += "mssqlPw=" + Scramble(QStringLiteral("密码1")) + "\n";
  content += "jetfile=" + Scramble(QStringLiteral("/data/库.db")) + "\njetUser=admin\n";
  content += "jetPw=" + Scramble(QStringLiteral("j")) + "\ndipUrl=http://dip/x.asp\ndipUser=u1\n";
  content += "providerIdx=2\ndefaultCon=0\ndefaultPw=" + Scramble(QStringLiteral("other")) + "\n";
  writeBytes(cfg(), content);
  TDBConfiger c;
  EXPECT_EQ(c.mssqlServer, QStringLiteral("db.example"));
  EXPECT_EQ(c.mssqlPort, 6543);
  EXPECT_EQ(c.mssqlDb, QStringLiteral("mochuan"));
  EXPECT_EQ(c.mssqlUser, QStringLiteral("app"));
  EXPECT_EQ(c.mssqlPw, QStringLiteral("密码1"));
  EXPECT_EQ(c.jetfile, QStringLiteral("/data/库.db"));
  EXPECT_EQ(c.jetUser, QStringLiteral("admin"));
  EXPECT_EQ(c.jetPw, QStringLiteral("j"));
  EXPECT_EQ(c.dipUrl, QStringLiteral("http://dip/x.asp"));
  EXPECT_EQ(c.dipUser, QStringLiteral("u1"));
  EXPECT_EQ(c.providerIdx, 2);
  EXPECT_FALSE(c.defaultCon);
  EXPECT_EQ(c.defaultPw, QStringLiteral("other"));
}

TEST_F(ConfigTest, SaveWritesTheKeysInOrderAndTheConnectionStringScrambled) {
  {
    TDBConfiger c;
    c.mssqlServer = QStringLiteral("srv");
    c.mssqlPort = 6543;
    c.mssqlDb = QStringLiteral("db1");
    c.mssqlUser = QStringLiteral("u");
    // '%1' and ';' must reach the connection string verbatim, as the expected string below shows.
    c.mssqlPw = QStringLiteral("p%1;");  // must not be taken for a placeholder
    c.jetfile = QStringLiteral("/f.db");
    c.jetUser = QStringLiteral("ju");
    c.jetPw = QStringLiteral("jp");
    c.dipUrl = QStringLiteral("http://h/p");
    c.dipUser = QStringLiteral("du");
    c.Save();
  }
  // Each nonempty line gives the text before '=', or the whole line for the section header, so key
  // order can be compared.
  const QList<QByteArray> lines = readBytes(cfg()).split('\n');
  QStringList keys;
  for (const QByteArray& line : lines)
    if (!line.isEmpty()) keys << QString::fromLatin1(line.left(line.indexOf('=') < 0 ? line.size() : line.indexOf('=')));
  EXPECT_EQ(keys, QString("[db] mssqlServer mssqlPort mssqlDb mssqlUser mssqlPw jetfile jetUser jetPw dipUrl "
                          "dipUser providerIdx defaultCon defaultPw ConnStr")
                      .split(' '));
  const TIniFile ini(cfg());
  const QString db = QStringLiteral("db");
  EXPECT_EQ(ini.ReadRaw(db, QStringLiteral("mssqlPw")), Scramble(QStringLiteral("p%1;")));
  EXPECT_EQ(ini.ReadRaw(db, QStringLiteral("jetfile")), Scramble(QStringLiteral("/f.db")));
  EXPECT_EQ(ini.ReadRaw(db, QStringLiteral("jetPw")), Scramble(QStringLiteral("jp")));
  EXPECT_EQ(ini.ReadString(db, QStringLiteral("defaultCon")), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(db, QStringLiteral("mssqlPort")), QStringLiteral("6543"));
  // ConnStr is stored scrambled. The password's own ';' followed by the separator gives ";;".
  EXPECT_EQ(Unscramble(ini.ReadRaw(db, QStringLiteral("ConnStr"))),
            QStringLiteral("Provider=PostgreSQL;Persist Security Info=False;User ID=u;Password=p%1;;"
                           "Initial Catalog=db1;Data Source=srv;Application Name=mochuan;Connect Timeout=60"));
  // Read back, the settings are what was saved.
  TDBConfiger again;
  EXPECT_EQ(again.mssqlPw, QStringLiteral("p%1;"));
  EXPECT_EQ(again.mssqlPort, 6543);
}

TEST_F(ConfigTest, ConnectionStringPerProvider) {
  // The default database file is this program path with .db added.
  const QString program = dir.filePath(QStringLiteral("mochuan"));
  struct Case {
    const char* what;
    int provider;
    bool useDefault;
    QString expected;
  };
  // Provider 0 builds the server string. Provider 1 with useDefault takes the program's database
  // file and the default password, and without it takes jetfile and jetPw. An unknown index gives
  // an empty string.
  const Case cases[] = {
      {"server", 0, true,
       "Provider=PostgreSQL;Persist Security Info=False;User ID=u;Password=pw;Initial Catalog=prod;"
       "Data Source=srv;Application Name=mochuan;Connect Timeout=60"},
      {"default file", 1, true,
       "Provider=SQLite;Data Source=" + program + ".db;Database Password=tulipnet;Persist Security Info=True"},
      {"chosen file", 1, false,
       "Provider=SQLite;Mode = ReadWrite;Database Password=jpw;Data Source=/data/other.db;Persist Security Info=True"},
      {"unknown provider index", 7, true, ""},
  };
  for (const Case& c : cases) {
    QFile::remove(cfg());
    {
      TDBConfiger saved;
      saved.mssqlServer = QStringLiteral("srv");
      saved.mssqlDb = QStringLiteral("prod");
      saved.mssqlUser = QStringLiteral("u");
      saved.mssqlPw = QStringLiteral("pw");
      saved.smartConnect = true;
      saved.jetfile = QStringLiteral("/data/other.db");
      saved.jetPw = QStringLiteral("jpw");
      saved.providerIdx = c.provider;
      saved.defaultCon = c.useDefault;
      saved.Save();
      // The object that saved and a new one reading the file (below) must build the same string.
      EXPECT_EQ(saved.ConnectionString(), c.expected) << c.what;
    }
    TDBConfiger read;  // the same from the file
    EXPECT_EQ(read.ConnectionString(), c.expected) << c.what;
  }
  // No row, not even the unknown provider, shows a message.
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(ConfigTest, DefaultFileIgnoresTheStoredFileAndString) {
  // With the default file chosen, the stored jetfile, jetPw and ConnStr are all passed over; the
  // path comes from the program.
  QByteArray content = "[db]\nproviderIdx=1\ndefaultCon=1\njetfile=" + Scramble(QStringLiteral("/x/y.db")) + "\n";
  content += "jetPw=" + Scramble(QStringLiteral("zz")) + "\nConnStr=" + Scramble(QStringLiteral("Provider=X")) + "\n";
  writeBytes(cfg(), content);
  TDBConfiger c;
  EXPECT_EQ(c.ConnectionString(), QStringLiteral("Provider=SQLite;Data Source=%1;Database Password=tulipnet;"
                                                 "Persist Security Info=True")
                                      .arg(dir.filePath(QStringLiteral("mochuan.db"))));
}

TEST_F(ConfigTest, LookupProviderStoresAnEmptyString) {
  writeBytes(cfg(), "[db]\nConnStr=" + Scramble(QStringLiteral("Provider=PostgreSQL;Data Source=old")) + "\n");
  TDBConfiger c;
  // With the look-up provider, Save writes ConnStr empty, which clears the older stored string,
  // and writes no alias file.
  c.providerIdx = TDBConfiger::DipProvider;
  c.Save();
  const TIniFile ini(cfg());
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("db"), QStringLiteral("ConnStr")));
  EXPECT_TRUE(ini.ReadRaw(QStringLiteral("db"), QStringLiteral("ConnStr")).isEmpty());
  EXPECT_FALSE(QFile::exists(ClientAliasFile()));
}

// cfg.ini cannot be written: the user is told, and the new settings still hold for this run.
TEST_F(ConfigTest, SaveThatCannotWriteReportsItAndKeepsTheSettings) {
  // A folder named cfg.ini makes Save throw EError. The object still holds the new values, and
  // with no jetPw the string carries an empty "Database Password=".
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cfg.ini")));
  TDBConfiger c;
  c.providerIdx = TDBConfiger::SqliteProvider;
  c.defaultCon = false;
  c.jetfile = QStringLiteral("/d.db");
  EXPECT_THROW(c.Save(), EError);
  EXPECT_EQ(c.ConnectionString(),
            QStringLiteral("Provider=SQLite;Mode = ReadWrite;Database Password=;Data Source=/d.db;Persist Security Info=True"));
}

// ---------------------------------------------------------------------------------------------
// The client alias file

TEST_F(ConfigTest, ClientAliasIsWrittenAndRemovedKeepingOtherSections) {
  // The alias file starts with a comment and another server's section, which every later call must
  // keep.
  writeBytes(ClientAliasFile(), "# services\n[other]\nhost=elsewhere\nsslmode=require\n");
  // False adds or updates the server's section and true removes it, as the calls below show.
  TDBConfiger::WriteClientAlias(QStringLiteral("db.example"), QStringLiteral("6543"), false);
  EXPECT_EQ(readBytes(ClientAliasFile()),
            QByteArray("# services\n[other]\nhost=elsewhere\nsslmode=require\n[db.example]\nhost=db.example\nport=6543\n"));
  // A second call without a port drops the port key of the existing section.
  TDBConfiger::WriteClientAlias(QStringLiteral("db.example"), QString(), false);  // no port: none written
  EXPECT_EQ(TIniFile(ClientAliasFile()).ValueExists(QStringLiteral("db.example"), QStringLiteral("port")), false);
  TDBConfiger::WriteClientAlias(QStringLiteral("db.example"), QStringLiteral("6543"), true);
  EXPECT_EQ(readBytes(ClientAliasFile()), QByteArray("# services\n[other]\nhost=elsewhere\nsslmode=require\n"));
  EXPECT_TRUE(ownerOnly(ClientAliasFile()));
}

TEST_F(ConfigTest, ClientAliasRefusesNamesThatWouldBreakTheFile) {
  // Names that are empty, start with a blank, or hold ']', '=', '[', '#', ';' or a tab are refused
  // without a message, and no file is made.
  for (const char* server : {"", " padded", "a]b", "x=y", "[s]", "a#b", "a;b", "tab\there"})
    TDBConfiger::WriteClientAlias(QLatin1String(server), QStringLiteral("5432"), false);
  EXPECT_FALSE(QFile::exists(ClientAliasFile()));
  TDBConfiger::WriteClientAlias(QStringLiteral("gone"), QString(), true);  // removing creates nothing
  EXPECT_FALSE(QFile::exists(ClientAliasFile()));
  TDBConfiger::WriteClientAlias(QStringLiteral("h"), QStringLiteral("54x2"), false);
  // A port that is not all digits is left out, but the host is still written.
  EXPECT_EQ(readBytes(ClientAliasFile()), QByteArray("[h]\nhost=h\n"));  // a port that is no port is left out
}

TEST_F(ConfigTest, SavingTheServerProviderKeepsTheAliasUnlessSmartConnection) {
  TDBConfiger c;
  c.mssqlServer = QStringLiteral("pg1");
  c.mssqlPort = 6000;
  // The default provider is the server one, so Save writes an alias with host and port. With
  // smartConnect set, the next Save removes that section.
  c.Save();
  EXPECT_EQ(readBytes(ClientAliasFile()), QByteArray("[pg1]\nhost=pg1\nport=6000\n"));
  c.smartConnect = true;
  c.Save();
  EXPECT_FALSE(TIniFile(ClientAliasFile()).SectionExists(QStringLiteral("pg1")));
}

// The alias file cannot be written: everything else is saved all the same.
TEST_F(ConfigTest, SavingWithAnUnwritableAliasFileSavesTheRest) {
  // A folder named pg_service.conf blocks the alias file. Save still does not throw, and cfg.ini
  // gets the new server.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pg_service.conf")));
  TDBConfiger c;
  c.mssqlServer = QStringLiteral("pg1");
  EXPECT_NO_THROW(c.Save());
  EXPECT_EQ(TIniFile(cfg()).ReadString(QStringLiteral("db"), QStringLiteral("mssqlServer")), QStringLiteral("pg1"));
}

// ---------------------------------------------------------------------------------------------
// The look-up over HTTP

TEST(DipReplyTest, SplitsLinesLikeATextList) {
  const struct {
    const char* body;
    int lines;
  } cases[] = {{"", 0},        {"a", 1},         {"a\n", 1},     {"a\r\n", 1},         {"a\r\n\r\n", 2},
               {"a\n\nb", 3},  {"a\rb\r", 2},    {"\n", 1},      {"1\n2\n3\n4\n5", 5}, {"1\n2\n3\n4\n5\n", 5},
               {"1\n2\n3\n4\n5\n\n", 6}};
  for (const auto& c : cases) EXPECT_EQ(SplitReplyLines(QLatin1String(c.body)).size(), c.lines) << c.body;
  // CR and LF are stripped from the lines returned.
  EXPECT_EQ(SplitReplyLines(QStringLiteral("srv\r\n5432\r\n")), (QStringList{"srv", "5432"}));
}

namespace {

// A one-shot HTTP server on the loopback interface that answers every request with a canned reply.
class CannedHttpServer {
public:
  explicit CannedHttpServer(int status, const QByteArray& body, const QByteArray& contentType = "text/plain") {
    // The whole reply is built up front. Any status other than 200 gets the reason "Error", and
    // Connection: close tells the client the body ends when the socket closes.
    reply_ = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
             "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\nConnection: close\r\n\r\n" + body;
    // Port 0 lets the system pick a free port, which Url reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      // readyRead may deliver the request in pieces, so bytes pile up in request until the blank
      // line after the headers arrives; only then is the reply sent.
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        request += socket->readAll();
        if (request.contains("\r\n\r\n")) {
          socket->write(reply_);
          socket->disconnectFromHost();
        }
      });
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/dip/query.asp").arg(server_.serverPort()); }
  QByteArray request;

private:
  QTcpServer server_;
  QByteArray reply_;
};

// Returns a port that was free a moment ago and has no listener once the probe is gone, so
// connecting to it is refused.
int refusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();  // closed again when probe goes
}

// The one message each failed look-up must show.
const char* const kLookupFailed = "无法获得DIP连接信息,请检查网络是否畅通.";

}  // namespace

class DipLookupTest : public ConfigTest {
protected:
  // ConnectionString with the look-up provider makes the HTTP request to url for the given user.
  QString lookup(const QString& url, const QString& user = QStringLiteral("u")) {
    TDBConfiger c;
    c.providerIdx = TDBConfiger::DipProvider;
    c.dipUrl = url;
    c.dipUser = user;
    return c.ConnectionString();
  }
};

TEST_F(DipLookupTest, FiveLinesGiveTheConnectionAndTheAlias) {
  // The five lines are server, port, user, password and database, in the order the expected string
  // shows.
  CannedHttpServer server(200, "pg.example\n6543\nappuser\ns3cret\nproddb");
  EXPECT_EQ(lookup(server.Url(), QStringLiteral("张 三&x=1#y")),
            QStringLiteral("Provider=PostgreSQL;Data Source=pg.example;User ID=appuser;Password=s3cret;"
                           "Initial Catalog=proddb;Persist Security Info=True"));
  // The user cannot change the request: it is percent-encoded.
  EXPECT_TRUE(server.request.startsWith(
      "GET /dip/query.asp?user=%E5%BC%A0%20%E4%B8%89%26x%3D1%23y HTTP/1.1\r\n"))
      << server.request.left(80).toStdString();
  // A successful look-up also writes the alias for the returned server and port.
  EXPECT_EQ(readBytes(ClientAliasFile()), QByteArray("[pg.example]\nhost=pg.example\nport=6543\n"));
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DipLookupTest, ReplyShapes) {
  const struct {
    const char* what;
    QByteArray body;
    bool accepted;
  } cases[] = {
      {"single final line break", "s\n1\nu\np\nd\n", true},
      {"CRLF", "s\r\n1\r\nu\r\np\r\nd\r\n", true},
      {"blank line after the fifth", "s\n1\nu\np\nd\n\n", false},
      {"four lines", "s\n1\nu\np\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    CannedHttpServer server(200, c.body);
    const QString result = lookup(server.Url());
    EXPECT_EQ(!result.isEmpty(), c.accepted) << c.what;
    if (c.accepted) {
      // Accepted rows must map the five lines to the same fields, whatever the line ends.
      EXPECT_TRUE(result.contains(QStringLiteral("Data Source=s;User ID=u;Password=p;Initial Catalog=d;"))) << c.what;
    }
  }
  EXPECT_TRUE(prompter.shown.isEmpty());  // a wrong shape is no network failure
}

TEST_F(DipLookupTest, GbkReplyIsDecoded) {
  // The body is sent in the ini encoding, with charset=gbk named in the content type.
  CannedHttpServer server(200, gbk(QStringLiteral("s\n1\n用户\n口令\n库\n")), "text/plain; charset=gbk");
  EXPECT_TRUE(lookup(server.Url()).contains(QStringLiteral("User ID=用户;Password=口令;Initial Catalog=库;")));
}

TEST_F(DipLookupTest, FailuresAreToldAndGiveNothing) {
  CannedHttpServer serverError(500, "s\n1\nu\np\nd\n");
  // A 500 status, a refused port, a scheme other than http and an empty URL each give an empty
  // string and exactly one message.
  const QString urls[] = {serverError.Url(), QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort()),
                          QStringLiteral("file:///etc/hostname"), QString()};
  for (const QString& url : urls) {
    prompter.shown.clear();
    EXPECT_EQ(lookup(url), QString()) << url.toStdString();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(kLookupFailed)}) << url.toStdString();
  }
  // No failure writes an alias file.
  EXPECT_FALSE(QFile::exists(ClientAliasFile()));
}

// A page that accepts the request and never answers must not hold the program forever.
TEST_F(DipLookupTest, SilentServerTimesOut) {
  // Connections are accepted here but never read from or answered.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  const QString url = QStringLiteral("http://127.0.0.1:%1/q").arg(silent.serverPort());
  // Called directly with 300 as its third argument; the wait ends in EError, not in a hang.
  EXPECT_THROW(FetchDipReply(url, QStringLiteral("u"), 300), EError);
}
