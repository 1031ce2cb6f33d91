#pragma once
// TGbkWriter: writes a text file line by line in GBK (see gbkencoding.h for what happens to
// characters GBK cannot hold). The file is replaced only when everything was written.
#include <QSaveFile>
#include <QString>

#include "tabular/gbkencoding.h"

class TGbkWriter {
public:
  // Opens the file for replacing; raises EError when it cannot be created.
  TGbkWriter(const QString& path, TGbkUnmappable mode);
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
  int Replaced() const { return encoder_.Replaced(); }  // characters GBK could not hold

private:
  void flush();
  void fail() const;

  QSaveFile file_;
  TGbkEncoder encoder_;
  QString pending_;  // text not yet converted
  QByteArray bytes_;  // reused for every chunk
};
