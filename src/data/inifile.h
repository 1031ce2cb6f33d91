#pragma once
// TIniFile: a small, literal reader/writer of ini files in the GBK code page (cfg.ini, the
// client alias file). Unlike QSettings it keeps everything it does not touch: unknown keys,
// comments, blank lines, their order and the file's line endings. Section and key names are
// compared ignoring ASCII case; the first of duplicate keys wins. A damaged or hand-edited file
// never makes it fail: it reads what it can recognise.
//
// Changes are made in memory; UpdateFile() writes them (atomically, readable by the owner only).
#include <QByteArray>
#include <QList>
#include <QString>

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

private:
  enum class LineKind { Other, Section, BadSection, Key };
  struct Parsed {
    LineKind kind = LineKind::Other;
    QString name;       // section or key name, trimmed
    int valueStart = 0; // byte offset of the value in a key line
  };

  static Parsed parse(const QByteArray& line);
  static bool sameName(const QString& a, const QString& b);
  static void checkText(const QByteArray& bytes);
  int findKey(const QString& section, const QString& key) const;
  int sectionInsertPoint(const QString& section) const;  // -1 when the section is missing
  void writeLine(const QString& section, const QString& key, const QByteArray& value);

  QString fileName_;
  QList<QByteArray> lines_;
  QByteArray eol_ = "\n";
  bool unreadable_ = false;
};
