#pragma once
// TGbkWriter: writes a text file line by line in GBK, the code page the exported files are read
// in. A character GBK cannot hold is never dropped silently: it is written as '?' or, in web
// pages, as a character reference (&#N;) that keeps it, and every such character is counted so
// the caller can tell the user.
#include <QSaveFile>
#include <QString>
#include <QTextCodec>

class TGbkWriter {
public:
  enum class Unmappable { Question, HtmlReference };

  // Opens the file for replacing; raises EError when it cannot be created.
  TGbkWriter(const QString& path, Unmappable mode);
  TGbkWriter(const TGbkWriter&) = delete;
  TGbkWriter& operator=(const TGbkWriter&) = delete;

  void WriteLine(QStringView line);  // the line and CR LF
  // A line in pieces: text as it is, text with the HTML markup characters escaped, the line end.
  void Append(QStringView text) { pending_ += text; }
  void AppendHtmlEscaped(QStringView text);
  void EndLine();
  // Writes everything out and replaces the file; raises EError on failure. Without Commit the
  // old file stays as it was.
  void Commit();
  int Replaced() const { return replaced_; }  // characters GBK could not hold

  // The same encoding for a text held in memory.
  static QByteArray Encode(const QString& text, Unmappable mode, int* replaced = nullptr);

private:
  void flush();
  void fail() const;

  QSaveFile file_;
  Unmappable mode_;
  QTextCodec* codec_;
  QTextCodec::ConverterState state_;  // kept: the converter is set up once per file
  QString pending_;  // text not yet converted
  int replaced_ = 0;
};
