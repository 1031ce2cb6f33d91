#pragma once
// The merge of a template with data. Fields stand in square brackets:
//   [d0.Code]  [d1.Qty]          a field of data set d0, d1, ... (d0: its current record)
//   [u_Company] [Date]            a variable, answered by the value callback; Date is today
//   [Page] [Pages]                page number and count (header and footer; in the body 1 and 1)
//   [Line]                        the line's number in a repeated row (1, 2, ...)
//   [sum(d1.Fund)]                the sum of a field over the visible records of a data set
//   [upper(sum(d1.Fund))]         an amount in words (中文大写金额)
//   [d1.Fund:#,##0.00] [d0.BizDate:yyyy-MM-dd]   a format after the colon
// A table row that names fields of d1 (or any data set but d0) is repeated once per visible
// record of that data set. Text in brackets that is not a field name stays as it is ("[注]");
// a name that nothing resolves shows as "[?name]" and is listed in Unknown(). Values go in as
// text, never as markup.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDataSet;
class TField;

// Answers the value of a name the data sets do not know (variables); false when unknown.
using TValueCallback = std::function<bool(const QString& name, QString& value)>;

struct TReportData {
  QList<QPair<QString, const TDataSet*>> DataSets;  // "d0", "d1", ... in order
  TValueCallback Values;
};

class TReportMerge {
public:
  explicit TReportMerge(const TReportData& data);
  ~TReportMerge();

  // The body: repeated rows and replaced fields; markup stays as it was.
  QString MergeHtml(const QString& html);
  // A plain line (page header or footer); no markup either way.
  QString MergeText(const QString& text, int page = 1, int pages = 1);

  // The names nothing resolved, in order of first appearance.
  const QStringList& Unknown() const { return unknown_; }
  // The fields of the repeated line row of the body last merged, left to right (for the
  // lines' export), and the data set they belong to (nullptr when there was none).
  const QList<TField*>& LineFields() const { return lineFields_; }
  const TDataSet* LineDataSet() const { return lineSet_; }

  struct Piece;  // a compiled run of literal text or one field

private:
  QList<Piece> compile(const QString& html, bool markup);
  QString render(const QList<Piece>& pieces, int line, bool markup) const;
  QString repeatRows(const QString& html);
  Piece fieldPiece(const QString& token);
  const TDataSet* dataSet(const QString& name) const;
  void noteUnknown(const QString& name);

  TReportData data_;
  QStringList unknown_;
  QList<TField*> lineFields_;
  const TDataSet* lineSet_ = nullptr;
  int page_ = 1, pages_ = 1;
};

// A value as the template's format asks: numbers with "0.00" / "#,##0.00" (decimals as the
// program's display formats, "," groups thousands), dates and times with Qt's date patterns.
QString FormatReportValue(const QVariant& value, const QString& format);
