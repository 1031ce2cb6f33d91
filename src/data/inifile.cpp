#include "data/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

#include "data/errors.h"

namespace {

QTextCodec* gbk() {
  static QTextCodec* codec = QTextCodec::codecForName("GBK");
  return codec;
}

QByteArray withoutBom(const QByteArray& line) {
  // Editors on this platform may put a UTF-8 byte-order mark in front of the first section.
  static const QByteArray bom("\xEF\xBB\xBF");
  return line.startsWith(bom) ? line.mid(bom.size()) : line;
}

}  // namespace

QByteArray TIniFile::Encode(const QString& text) {
  return gbk() ? gbk()->fromUnicode(text) : text.toLocal8Bit();
}

QString TIniFile::Decode(const QByteArray& bytes) {
  return gbk() ? gbk()->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
}

TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
  QFile file(fileName_);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    unreadable_ = true;
    return;
  }
  const QByteArray data = file.readAll();
  if (data.isEmpty()) return;
  const int firstLf = data.indexOf('\n');
  if (firstLf > 0 && data.at(firstLf - 1) == '\r') eol_ = "\r\n";
  lines_ = data.split('\n');
  if (lines_.last().isEmpty()) lines_.removeLast();  // the final line break ends, not starts, a line
  for (QByteArray& line : lines_)
    if (line.endsWith('\r')) line.chop(1);
}

bool TIniFile::Exists() const { return QFileInfo::exists(fileName_); }

// '=' (0x3D) cannot be a GBK trail byte, so the key ends at the first '=' byte; the brackets of
// a section header can, so headers are recognised on the decoded text.
TIniFile::Parsed TIniFile::parse(const QByteArray& raw) {
  Parsed p;
  const QByteArray line = withoutBom(raw);
  const QString text = Decode(line).trimmed();
  if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) return p;
  if (text.startsWith(QLatin1Char('['))) {
    const int close = text.indexOf(QLatin1Char(']'));
    if (close < 0) {
      // A broken header still ends the previous section, so its keys are not misattributed.
      p.kind = LineKind::BadSection;
      return p;
    }
    p.kind = LineKind::Section;
    p.name = text.mid(1, close - 1).trimmed();
    return p;
  }
  const int eq = line.indexOf('=');
  if (eq < 0) return p;
  p.name = Decode(line.left(eq)).trimmed();
  if (p.name.isEmpty()) return p;
  p.kind = LineKind::Key;
  p.valueStart = eq + 1 + static_cast<int>(raw.size() - line.size());
  return p;
}

bool TIniFile::sameName(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i) {
    const char16_t x = a.at(i).unicode();
    const char16_t y = b.at(i).unicode();
    if (x == y) continue;
    const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    if (lower(x) != lower(y)) return false;
  }
  return true;
}

int TIniFile::findKey(const QString& section, const QString& key) const {
  bool inSection = false;
  for (int i = 0; i < lines_.size(); ++i) {
    const Parsed p = parse(lines_.at(i));
    if (p.kind == LineKind::Section || p.kind == LineKind::BadSection)
      inSection = p.kind == LineKind::Section && sameName(p.name, section);
    else if (inSection && p.kind == LineKind::Key && sameName(p.name, key))
      return i;
  }
  return -1;
}

bool TIniFile::SectionExists(const QString& section) const { return sectionInsertPoint(section) >= 0; }

int TIniFile::sectionInsertPoint(const QString& section) const {
  int insertAt = -1;
  bool inSection = false;
  for (int i = 0; i < lines_.size(); ++i) {
    const Parsed p = parse(lines_.at(i));
    if (p.kind == LineKind::Section || p.kind == LineKind::BadSection) {
      if (insertAt >= 0) return insertAt;  // the first matching section has ended
      inSection = p.kind == LineKind::Section && sameName(p.name, section);
      if (inSection) insertAt = i + 1;
    } else if (inSection && !Decode(withoutBom(lines_.at(i))).trimmed().isEmpty()) {
      insertAt = i + 1;  // after the last non-blank line, so blank separators stay below
    }
  }
  return insertAt;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return findKey(section, key) >= 0;
}

QByteArray TIniFile::ReadRaw(const QString& section, const QString& key, const QByteArray& def) const {
  const int i = findKey(section, key);
  if (i < 0) return def;
  return lines_.at(i).mid(parse(lines_.at(i)).valueStart);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const int i = findKey(section, key);
  if (i < 0) return def;
  return Decode(ReadRaw(section, key)).trimmed();
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  bool ok = false;
  const int value = ReadString(section, key).toInt(&ok, 10);
  return ok ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const QString text = ReadString(section, key);
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  if (ok) return value != 0;
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  return def;
}

void TIniFile::checkText(const QByteArray& bytes) {
  if (bytes.contains('\n') || bytes.contains('\r'))
    throw EError(QStringLiteral("配置文件的名称和值不能包含换行符."));
}

void TIniFile::writeLine(const QString& section, const QString& key, const QByteArray& value) {
  const QByteArray keyBytes = Encode(key);
  checkText(Encode(section));
  checkText(keyBytes);
  checkText(value);
  const QByteArray line = keyBytes + '=' + value;
  const int existing = findKey(section, key);
  if (existing >= 0) {
    lines_[existing] = line;
    return;
  }
  const int insertAt = sectionInsertPoint(section);
  if (insertAt >= 0) {
    lines_.insert(insertAt, line);
    return;
  }
  lines_.append('[' + Encode(section) + ']');
  lines_.append(line);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  writeLine(section, key, Encode(value));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  writeLine(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  writeLine(section, key, value ? "1" : "0");
}

void TIniFile::WriteRaw(const QString& section, const QString& key, const QByteArray& value) {
  writeLine(section, key, value);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  for (int i = findKey(section, key); i >= 0; i = findKey(section, key)) lines_.removeAt(i);
}

void TIniFile::EraseSection(const QString& section) {
  bool inSection = false;
  for (int i = 0; i < lines_.size();) {
    const Parsed p = parse(lines_.at(i));
    if (p.kind == LineKind::Section || p.kind == LineKind::BadSection)
      inSection = p.kind == LineKind::Section && sameName(p.name, section);
    if (inSection)
      lines_.removeAt(i);
    else
      ++i;
  }
}

bool TIniFile::UpdateFile() {
  if (unreadable_) return false;
  QSaveFile file(fileName_);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  for (const QByteArray& line : lines_) {
    file.write(line);
    file.write(eol_);
  }
  return file.commit();
}
