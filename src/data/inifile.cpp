/*
 * TIniFile keeps a GBK ini file as raw bytes and a vector of parsed Line records, so reads and
 * edits never re-decode the file. The constructor splits text_ into lines, and parse() classifies
 * each one, recording either the byte offsets of an ASCII name or an index into names_ for a
 * decoded one, plus a case-folded hash. Look-ups walk lines_ and compare hash, then name, through
 * named(). Writes append bytes to written_ and parse them into new records that replace or join
 * lines_. UpdateFile() streams each record's bytes back followed by eol_.
 */
#include "data/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <algorithm>
#include <atomic>
#include <memory>

#include "data/errors.h"

namespace {

// Null when the GBK codec is unavailable; every caller then falls back to the local 8-bit
// encoding.
QTextCodec* gbk() {
  static QTextCodec* codec = QTextCodec::codecForName("GBK");
  return codec;
}

// Only ever counted up, so relaxed ordering is enough even when files are parsed on several
// threads.
std::atomic<qint64> parsedLines{0};

// Dropped before a line is classified, from whichever line starts with it, but kept in the line's
// bytes so it is written back unchanged.
const QByteArrayView kBom("\xEF\xBB\xBF");

// The blanks QString::trimmed() removes, as far as they are ASCII.
bool asciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a view into the same bytes, e.g. "  a=1\r" gives "a=1".
QByteArrayView trimmedAscii(QByteArrayView bytes) {
  qsizetype b = 0;
  qsizetype e = bytes.size();
  while (b < e && asciiBlank(bytes[b])) ++b;
  while (e > b && asciiBlank(bytes[e - 1])) --e;
  return bytes.sliced(b, e - b);
}

bool isAscii(QByteArrayView bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// FNV-1a over UTF-16 code units: a name of ASCII bytes and the same name in a QString hash alike.
uint hashOf(QStringView folded) {
  uint h = 2166136261u;
  for (const QChar c : folded) h = (h ^ c.unicode()) * 16777619u;
  return h;
}

// Folds case the way foldName() does, so the bytes "Port" hash the same as hashOf("port").
uint hashOfAscii(QByteArrayView bytes) {
  uint h = 2166136261u;
  for (const char c : bytes) h = (h ^ uchar(lowerAscii(c))) * 16777619u;
  return h;
}

// Whether the bytes stop after the first byte of a two-byte character. An invalid second byte
// (below 0x40, 0x7F or 0xFF) is never a first byte, so counting pairs from the start tells.
bool endsInsideCharacter(QByteArrayView bytes) {
  bool first = false;
  // E.g. 0xB0 0xA1 sets and then clears the flag, giving false; 0x41 0xB0 ends with it set, giving
  // true.
  for (const char c : bytes) first = !first && static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE;
  return first;
}

// Decoding a short piece through one kept decoder is several times cheaper than through the
// codec, which sets up a converter per call; that matters once per line of a large file. A piece
// that stops inside a character would leave that byte in the decoder for the next piece, so it
// goes to the codec.
QString decodePiece(QByteArrayView bytes) {
  if (!gbk()) return QString::fromLocal8Bit(bytes);
  if (endsInsideCharacter(bytes)) return TIniFile::Decode(bytes.toByteArray());
  // One decoder per thread, since a shared decoder would mix state between threads.
  thread_local std::unique_ptr<QTextDecoder> decoder;
  if (!decoder) decoder.reset(gbk()->makeDecoder());
  return decoder->toUnicode(bytes.data(), int(bytes.size()));
}

// Needs a non-empty string, because at(0) is read unchecked; the caller tests isEmpty() first.
bool opensCommentOrSection(const QString& trimmed) {
  const QChar c = trimmed.at(0);
  return c == u';' || c == u'#' || c == u'[';
}

}  // namespace

// A looked-up name, folded once so its hash can be compared with Line::hash and its Latin-1 bytes
// with a line's stored ASCII name.
struct TIniFile::Name {
  explicit Name(const QString& text) : folded(foldName(text)), hash(hashOf(folded)) {
    ascii = true;
    for (const QChar c : folded) ascii = ascii && c.unicode() < 0x80;
    if (ascii) latin1 = folded.toLatin1();
  }
  QString folded;
  uint hash;
  bool ascii;
  QByteArray latin1;
};

QByteArray TIniFile::Encode(const QString& text) {
  return gbk() ? gbk()->fromUnicode(text) : text.toLocal8Bit();
}

QString TIniFile::Decode(const QByteArray& bytes) {
  return gbk() ? gbk()->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
}

// A missing file leaves lines_ empty. An unopenable one sets unreadable_, so UpdateFile() refuses
// to overwrite it.
TIniFile::TIniFile(const QString& fileName) : fileName_(fileName) {
  QFile file(fileName_);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    unreadable_ = true;
    return;
  }
  text_ = file.readAll();
  if (text_.isEmpty()) return;
  const qsizetype firstLf = text_.indexOf('\n');
  // The line ending is taken from the first line alone; firstLf > 0 keeps at() from reading index
  // -1.
  if (firstLf > 0 && text_.at(firstLf - 1) == '\r') eol_ = "\r\n";
  const QByteArrayView all(text_);
  for (qsizetype from = 0; from < all.size();) {
    qsizetype lf = all.indexOf('\n', from);
    // A final '\n' ends the loop with no extra empty line. UpdateFile() adds eol_ after every
    // line, so a missing final break gains one on write.
    if (lf < 0) lf = all.size();  // no final line break
    qsizetype end = lf;
    if (end > from && all[end - 1] == '\r') --end;
    lines_.push_back(parse(all.sliced(from, end - from), from, false));
    from = lf + 1;
  }
}

bool TIniFile::Exists() const { return QFileInfo::exists(fileName_); }

qint64 TIniFile::ParsedLineCount() { return parsedLines.load(std::memory_order_relaxed); }

QString TIniFile::foldName(QString name) {
  const auto upper = [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; };
  // The parameter is taken by value, so an unchanged name is returned without detaching its data.
  if (std::none_of(name.cbegin(), name.cend(), upper)) return name;  // no copy of a shared text
  for (QChar& c : name)
    if (upper(c)) c = QChar(c.unicode() + 32);
  return name;
}

QByteArrayView TIniFile::bytesOf(const Line& line) const {
  return QByteArrayView(line.written ? written_ : text_).sliced(line.start, line.size);
}

// The hash rejects most lines cheaply. An ASCII line name is then compared byte by byte, lowered,
// against the already-folded latin1, so a non-ASCII look-up name never matches it.
bool TIniFile::named(const Line& line, const Name& name) const {
  if (line.hash != name.hash) return false;
  if (line.foldedName >= 0) return names_[line.foldedName] == name.folded;
  if (!name.ascii || line.nameSize != name.latin1.size()) return false;
  const QByteArrayView bytes = bytesOf(line).sliced(line.nameStart, line.nameSize);
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (lowerAscii(bytes[i]) != name.latin1.at(i)) return false;
  return true;
}

// '=' (0x3D) cannot be a GBK trail byte, so the key ends at the first '=' byte; the brackets of
// a section header can, so headers are recognised on the decoded text. A line is decoded whole
// only when its start does not already tell what it is: ASCII decodes to itself, and a key needs
// no more than its name decoded.
TIniFile::Line TIniFile::parse(QByteArrayView bytes, qsizetype start, bool written) {
  parsedLines.fetch_add(1, std::memory_order_relaxed);
  Line p;
  p.start = start;
  p.size = int(bytes.size());
  p.written = written;
  // nameStart is measured from the start of bytes, BOM included, because bytesOf() returns the
  // whole line.
  const int bom = bytes.startsWith(kBom) ? int(kBom.size()) : 0;
  const QByteArrayView line = bytes.sliced(bom);
  const auto asciiName = [&](QByteArrayView name) {
    p.nameStart = int(name.data() - bytes.data());
    p.nameSize = int(name.size());
    p.hash = hashOfAscii(name);
  };
  const auto foldedName = [&](QString name) {
    // names_ is only appended to, so this index stays valid for the life of the object.
    p.foldedName = int(names_.size());
    names_.push_back(foldName(std::move(name)));
    p.hash = hashOf(names_.back());
  };

  const QByteArrayView trimmed = trimmedAscii(line);
  if (trimmed.isEmpty()) {
    p.kind = LineKind::Blank;
    return p;
  }
  const char first = trimmed[0];
  // Searched after the BOM, so valueStart adds bom back: "a=1" gives valueStart 2, or 5 behind a
  // BOM.
  const qsizetype eq = line.indexOf('=');
  if (static_cast<unsigned char>(first) < 0x80) {
    // Comments keep the default kind Other.
    if (first == ';' || first == '#') return p;
    if (first == '[') {
      qsizetype close = 1;
      // Stops at ']' or at the first non-ASCII byte: "[Net" reaches the end and is BadSection,
      // while "[网]" stops early and is decoded below.
      while (close < trimmed.size() && trimmed[close] != ']' && static_cast<unsigned char>(trimmed[close]) < 0x80)
        ++close;
      if (close == trimmed.size()) {
        // A broken header still ends the previous section, so its keys are not misattributed.
        p.kind = LineKind::BadSection;
        return p;
      }
      if (trimmed[close] == ']') {
        p.kind = LineKind::Section;
        asciiName(trimmedAscii(trimmed.sliced(1, close - 1)));
        return p;
      }
      // a byte of a GBK character before any ']': decode the line below
    } else {
      if (eq < 0) return p;
      const QByteArrayView name = line.first(eq);
      if (isAscii(name)) {
        const QByteArrayView key = trimmedAscii(name);
        // A line such as "=x" has no key and stays Other.
        if (key.isEmpty()) return p;
        p.kind = LineKind::Key;
        p.valueStart = int(eq + 1 + bom);
        asciiName(key);
        return p;
      }
    }
  } else if (eq >= 0) {
    const QString key = decodePiece(line.first(eq)).trimmed();
    // Decoded trimming also removes non-ASCII blanks, so the key may still open with ';', '#' or
    // '['; such lines are decoded whole below.
    if (!key.isEmpty() && !opensCommentOrSection(key)) {
      p.kind = LineKind::Key;
      p.valueStart = int(eq + 1 + bom);
      foldedName(key);
      return p;
    }
  }

  const QString text = decodePiece(line).trimmed();
  if (text.isEmpty()) {
    p.kind = LineKind::Blank;
    return p;
  }
  if (text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) return p;
  if (text.startsWith(QLatin1Char('['))) {
    // Searched in decoded text, so a ']' byte inside a GBK character is not mistaken for the
    // closing bracket.
    const int close = text.indexOf(QLatin1Char(']'));
    if (close < 0) {
      p.kind = LineKind::BadSection;
      return p;
    }
    p.kind = LineKind::Section;
    foldedName(text.mid(1, close - 1).trimmed());
    return p;
  }
  if (eq < 0) return p;
  const QString key = decodePiece(line.first(eq)).trimmed();
  if (key.isEmpty()) return p;
  p.kind = LineKind::Key;
  p.valueStart = int(eq + 1 + bom);
  foldedName(key);
  return p;
}

// Every header resets inSection, and a broken one clears it. A key in a later block with the same
// section name is still found, and the first match at or after from wins.
int TIniFile::findKey(const Name& section, const Name& key, int from) const {
  bool inSection = false;
  for (int i = 0; i < int(lines_.size()); ++i) {
    const Line& p = lines_[i];
    if (p.kind == LineKind::Section || p.kind == LineKind::BadSection)
      inSection = p.kind == LineKind::Section && named(p, section);
    else if (inSection && i >= from && p.kind == LineKind::Key && named(p, key))
      return i;
  }
  return -1;
}

bool TIniFile::SectionExists(const QString& section) const { return sectionInsertPoint(Name(section)) >= 0; }

// Only the first block of the section counts. For [A], k=1, blank, [B] it returns 2, so a new key
// lands after k=1 and above the blank line.
int TIniFile::sectionInsertPoint(const Name& section) const {
  int insertAt = -1;
  bool inSection = false;
  for (int i = 0; i < int(lines_.size()); ++i) {
    const Line& p = lines_[i];
    if (p.kind == LineKind::Section || p.kind == LineKind::BadSection) {
      if (insertAt >= 0) return insertAt;  // the first matching section has ended
      inSection = p.kind == LineKind::Section && named(p, section);
      if (inSection) insertAt = i + 1;
    } else if (inSection && p.kind != LineKind::Blank) {
      insertAt = i + 1;  // after the last non-blank line, so blank separators stay below
    }
  }
  return insertAt;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return findKey(Name(section), Name(key)) >= 0;
}

QByteArray TIniFile::ReadRaw(const QString& section, const QString& key, const QByteArray& def) const {
  const int i = findKey(Name(section), Name(key));
  if (i < 0) return def;
  // The value runs from just after '=' to the end of the line, untrimmed and undecoded.
  return bytesOf(lines_[i]).sliced(lines_[i].valueStart).toByteArray();
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const int i = findKey(Name(section), Name(key));
  if (i < 0) return def;
  return Decode(bytesOf(lines_[i]).sliced(lines_[i].valueStart).toByteArray()).trimmed();
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  bool ok = false;
  // A missing key reads as an empty string, whose toInt() fails and so yields def; " 12 " reads as
  // 12 because ReadString trims it.
  const int value = ReadString(section, key).toInt(&ok, 10);
  return ok ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  const QString text = ReadString(section, key);
  bool ok = false;
  // "2" reads as true, "0" as false, "TRUE" as true, and "yes" falls back to def.
  const int value = text.toInt(&ok, 10);
  if (ok) return value != 0;
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  return def;
}

// Checked on the encoded bytes, which are what would actually be written.
void TIniFile::checkText(const QByteArray& bytes) {
  if (bytes.contains('\n') || bytes.contains('\r'))
    throw EError(QStringLiteral("配置文件的名称和值不能包含换行符."));
}

TIniFile::Line TIniFile::newLine(const QByteArray& bytes) {
  const qsizetype start = written_.size();
  // Bytes of replaced or deleted lines stay in written_; only lines_ decides what is saved.
  written_ += bytes;
  return parse(QByteArrayView(written_).sliced(start), start, true);
}

void TIniFile::writeLine(const QString& section, const QString& key, const QByteArray& value) {
  const QByteArray keyBytes = Encode(key);
  // Every check runs before lines_ changes, so an EError leaves the contents as they were.
  checkText(Encode(section));
  checkText(keyBytes);
  checkText(value);
  const QByteArray line = keyBytes + '=' + value;
  const Name sectionName(section);
  const int existing = findKey(sectionName, Name(key));
  if (existing >= 0) {
    // Replacing in place keeps the key's position and anything around it.
    lines_[existing] = newLine(line);
    return;
  }
  const int insertAt = sectionInsertPoint(sectionName);
  if (insertAt >= 0) {
    lines_.insert(lines_.begin() + insertAt, newLine(line));
    return;
  }
  // A missing section is appended, header first, at the end of the file.
  lines_.push_back(newLine('[' + Encode(section) + ']'));
  lines_.push_back(newLine(line));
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
  const Name sectionName(section);
  const Name keyName(key);
  // The search resumes at i because erase moves the next line into i; every occurrence in matching
  // sections is removed.
  for (int i = findKey(sectionName, keyName); i >= 0; i = findKey(sectionName, keyName, i))
    lines_.erase(lines_.begin() + i);
}

void TIniFile::EraseSection(const QString& section) {
  const Name name(section);
  bool inSection = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& p = lines_[i];
    if (p.kind == LineKind::Section || p.kind == LineKind::BadSection)
      inSection = p.kind == LineKind::Section && named(p, name);
    // Compacts in place. Each header named section drops itself and its lines; a broken header
    // ends the run, so the lines after it are kept.
    if (!inSection) lines_[kept++] = p;
  }
  lines_.resize(kept);
}

bool TIniFile::UpdateFile() {
  if (unreadable_) return false;
  QSaveFile file(fileName_);
  // Falls back to writing the file directly when no temporary file can be made beside it.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Set before any content is written.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  for (const Line& line : lines_) {
    const QByteArrayView bytes = bytesOf(line);
    file.write(bytes.data(), bytes.size());
    file.write(eol_);
  }
  // Individual write() results are not checked here; whether the file was replaced depends on
  // commit().
  return file.commit();
}
