// Stored operator passwords: salted PBKDF2 hashes, told apart from values stored as typed.
#include <gtest/gtest.h>

#include <QStringList>

#include "admin/passwordhash.h"

namespace {

TEST(PasswordHash, VerifiesOnlyThePasswordItWasMadeFrom) {
  const QString password = QString::fromUtf8("密码 Abc-123");
  const QString stored = HashPassword(password);
  EXPECT_TRUE(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
  EXPECT_FALSE(stored.contains(password));
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_TRUE(VerifyPassword(password, stored));
  for (const QString& wrong : {QString::fromUtf8("密码 abc-123"), QString::fromUtf8("密码 Abc-123 "), QString(),
                               QString::fromUtf8("密码 Abc-12")})
    EXPECT_FALSE(VerifyPassword(wrong, stored)) << wrong.toStdString();
}

TEST(PasswordHash, EmptyPasswordIsHashedToo) {
  const QString stored = HashPassword(QString());
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_TRUE(VerifyPassword(QString(), stored));
  EXPECT_FALSE(VerifyPassword(QStringLiteral(" "), stored));
}

TEST(PasswordHash, EveryHashHasItsOwnSalt) {
  const QString a = HashPassword(QStringLiteral("abc"));
  const QString b = HashPassword(QStringLiteral("abc"));
  EXPECT_NE(a, b);
  EXPECT_NE(a.section(QLatin1Char('$'), 2, 2), b.section(QLatin1Char('$'), 2, 2));
  EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), a));
  EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), b));
}

TEST(PasswordHash, ValuesStoredAsTypedAreNotHashes) {
  const QString good = HashPassword(QStringLiteral("abc"));
  const QStringList parts = good.split(QLatin1Char('$'));
  const QStringList notHashes = {
      QString(),
      QStringLiteral("abc"),
      QStringLiteral("pbkdf2-sha256"),
      QStringLiteral("pbkdf2-sha256$$$"),
      QStringLiteral("pbkdf2-sha1$%1$%2$%3").arg(parts[1], parts[2], parts[3]),
      QStringLiteral("pbkdf2-sha256$abc$%1$%2").arg(parts[2], parts[3]),
      QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
      QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(parts[2], parts[3]),
      QStringLiteral("pbkdf2-sha256$%1$!!!$%2").arg(parts[1], parts[3]),
      QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(parts[1], parts[2], parts[3].left(20)),
      good + QStringLiteral("$x"),
  };
  for (const QString& value : notHashes) {
    EXPECT_FALSE(IsPasswordHash(value)) << value.toStdString();
    // A value that is not a hash never verifies, not even against itself.
    EXPECT_FALSE(VerifyPassword(value, value)) << value.toStdString();
  }
}

struct KnownHash {
  const char* password;  // UTF-8
  const char* stored;
};

// Hashes as existing databases hold them, computed outside the program (Python's
// hashlib.pbkdf2_hmac('sha256', password.encode('utf-8'), salt, iterations, 32), salt and key in
// standard base64). A change of text encoding, digest, key length or layout of the stored form
// would lock every operator of those databases out: these must keep verifying.
TEST(PasswordHash, HashesStoredByEarlierVersionsStillVerify) {
  const KnownHash known[] = {
      {"", "pbkdf2-sha256$15000$AAECAwQFBgcICQoLDA0ODw==$3vuLEToE6laDL4XoM2T+fxZ/ip9jrDcj9Kqvt/4kBJ8="},
      {"secret", "pbkdf2-sha256$15000$AAECAwQFBgcICQoLDA0ODw==$MQqdxyeKELxv45dWl8yoD5M7IVhhGPj1T4twmHVFAsA="},
      {"密码123", "pbkdf2-sha256$15000$AAECAwQFBgcICQoLDA0ODw==$AXzKBShoDi2ert3KE1TTyTQ1CGY56m9NaF2sRKoIyMk="},
      {"admin", "pbkdf2-sha256$1000$bW9jaHVhbi1zYWx0$Nm/gRccbjsVaDRH+ALGsxv2NPVxuZbTwHP4makreUKE="},
  };
  for (const KnownHash& k : known) {
    const QString password = QString::fromUtf8(k.password);
    const QString stored = QString::fromLatin1(k.stored);
    SCOPED_TRACE(k.password);
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword(password, stored));
    EXPECT_FALSE(VerifyPassword(password + QLatin1Char('x'), stored));
  }
  // What is written today has the same layout, count and sizes.
  const QStringList parts = HashPassword(QStringLiteral("secret")).split(QLatin1Char('$'));
  ASSERT_EQ(parts.size(), 4);
  EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
  EXPECT_EQ(parts[1], QStringLiteral("15000"));
  EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
  EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
}

}  // namespace
