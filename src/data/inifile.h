#pragma once
// TIniFile: a small, literal reader/writer of ini files in the GBK code page (cfg.ini, the
// client alias file). Unlike QSettings it keeps everything it does not touch: unknown keys,
// comments, blank lines, their order and the file's line endings. Section and key names are
// compared ignoring ASCII case; the first of duplicate keys wins. A damaged or hand-edited file
// never makes it fail: it reads what it can recognise.
//
// The file is read and parsed once, when the object is made; look-ups and changes work on the
// parsed lines in memory (a configuration file can grow to many megabytes, and start-up looks up
// a dozen keys). UpdateFile() writes the changes (atomically, readable by the owner only).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

class TIniFile {
public:
  // Reads the file when it exists; a missing file is simply empty.
  explicit TIniFile(const QString& fileName);

  const QString& FileName() const { return fileName_; }
  bool Exists() const;  // whether the file is on disk now

  // Values are trimmed of surrounding blanks and decoded from GBK.
  QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
  // A value that is not a decimal integer reads as `def`.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // Integers (non-zero = true) and the words true/false; anything else reads as `def`.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // The value's bytes exactly as stored (nothing trimmed): for scrambled values.
  QByteArray ReadRaw(const QString& section, const QString& key, const QByteArray& def = QByteArray()) const;
  bool ValueExists(const QString& section, const QString& key) const;
  bool SectionExists(const QString& section) const;

  // Writing replaces the first occurrence of the key, or adds it at the end of its section (the
  // section is added at the end of the file when missing). Names and values must not contain
  // line breaks (EError).
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);  // written 1 or 0
  void WriteRaw(const QString& section, const QString& key, const QByteArray& value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  // Writes the contents to the file through a temporary file that replaces it at once, with
  // permissions rw------- (the file holds connection secrets). Returns false when the file
  // cannot be written, or when it exists but could not be read (so it is never clobbered).
  bool UpdateFile();

  // GBK, the code page of the configuration and exported text files.
  static QByteArray Encode(const QString& text);
  static QString Decode(const QByteArray& bytes);

  // How many lines all ini files of the process have parsed so far: each line once as the file
  // is read and once as it is written. Tests use it to see that look-ups parse nothing.
  static qint64 ParsedLineCount();

private:
  enum class LineKind : quint8 { Blank, Other, Section, BadSection, Key };
  // A line as parsed once. Its bytes stay where they were read (or were written to), so a file
  // of many megabytes costs one copy and a small record per line.
  struct Line {
    qsizetype start = 0;  // of the bytes in text_, or in written_ when `written`
    int size = 0;         // without the line break
    int valueStart = 0;   // byte offset of the value in a key line
    int nameStart = 0;    // the trimmed name's bytes, for names of ASCII alone
    int nameSize = 0;
    int foldedName = -1;  // index into names_ for other names
    uint hash = 0;        // of the name with ASCII letters in lower case
    LineKind kind = LineKind::Other;
    bool written = false;
  };
  struct Name;  // a section or key name looked up

  Line parse(QByteArrayView bytes, qsizetype start, bool written);
  QByteArrayView bytesOf(const Line& line) const;
  bool named(const Line& line, const Name& name) const;
  static QString foldName(QString name);
  static void checkText(const QByteArray& bytes);
  int findKey(const Name& section, const Name& key, int from = 0) const;
  int sectionInsertPoint(const Name& section) const;  // -1 when the section is missing
  Line newLine(const QByteArray& bytes);
  void writeLine(const QString& section, const QString& key, const QByteArray& value);

  QString fileName_;
  QByteArray text_;     // the file as read
  QByteArray written_;  // the lines written since
  std::vector<Line> lines_;
  std::vector<QString> names_;  // folded names that are not ASCII alone
  QByteArray eol_ = "\n";
  bool unreadable_ = false;
};
