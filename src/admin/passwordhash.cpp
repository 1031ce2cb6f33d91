#include "admin/passwordhash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Qt's PBKDF2 needs about 40 ms for this many rounds on our machines: slow enough to make
// guessing the passwords of a stolen database expensive, quick enough for a login. Stored hashes
// carry their own count, so raising it later keeps old hashes valid.
constexpr int kIterations = 15000;
// Bounds for the iteration count read from a stored value, so a damaged row cannot make a
// login take hours.
constexpr int kMinIterations = 1;
constexpr int kMaxIterations = 10000000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                            iterations, kKeyBytes);
}

struct ParsedHash {
  int iterations = 0;
  QByteArray salt;
  QByteArray key;
};

bool parseHash(const QString& stored, ParsedHash& out) {
  const QStringList parts = stored.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  bool ok = false;
  out.iterations = parts[1].toInt(&ok);
  if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations) return false;
  const auto decode = [](const QString& text, QByteArray& bytes) {
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty()) return false;
    bytes = *result;
    return true;
  };
  return decode(parts[2], out.salt) && decode(parts[3], out.key) && out.key.size() == kKeyBytes;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return diff == 0;
}

}  // namespace

QString HashPassword(const QString& password) {
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                        kSaltBytes / int(sizeof(quint32)));
  const QByteArray key = deriveKey(password, salt, kIterations);
  return QStringLiteral("%1$%2$%3$%4")
      .arg(kScheme)
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool VerifyPassword(const QString& password, const QString& stored) {
  ParsedHash parsed;
  if (!parseHash(stored, parsed)) return false;
  return constantTimeEqual(deriveKey(password, parsed.salt, parsed.iterations), parsed.key);
}

bool IsPasswordHash(const QString& stored) {
  ParsedHash parsed;
  return parseHash(stored, parsed);
}
