#pragma once
// Column storage of TDataSet. One TColumn per field holds the values of every physical row in a
// typed array; texts of a column share one UTF-16 arena and each cell keeps only its offset and
// length, so a working copy costs little more than its raw data and no QVariant or QString is
// kept per cell. A null bitmap per column tells null cells apart from empty ones.
//
// Also here: the value conversions every entry point shares (loading, SetValue, filter
// literals, Locate), so that "12" means the same number everywhere.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/workcopy/columnarray.h"
#include "data/workcopy/dataset.h"

class TColumn {
public:
  enum class Storage { None, Int, Float, Bool, Text, Bytes };

  // `computed` columns (lookup fields) hold no values: they are derived on every read.
  TColumn(TFieldType type, bool computed);

  TFieldType Type() const { return type_; }
  Storage StorageKind() const { return storage_; }
  bool IsText() const { return storage_ == Storage::Text; }

  void AppendNulls(qint64 count);  // all-null rows at the end
  void Truncate(qint64 rows);      // drops the rows from `rows` on (all-null ones only)
  void Clear();
  void Shrink();  // gives back spare capacity after a bulk load
  qint64 MemoryUsage() const;

  bool IsNull(qint64 r) const { return (nulls_[size_t(r) >> 6] >> (r & 63)) & 1u; }
  qint64 IntAt(qint64 r) const { return ints_[size_t(r)]; }  // Integer; DateTime as local msecs
  double FloatAt(qint64 r) const { return floats_[size_t(r)]; }
  bool BoolAt(qint64 r) const { return bools_[size_t(r)] != 0; }
  QStringView TextAt(qint64 r) const {
    const Cell& c = cells_[size_t(r)];
    return QStringView(arena_.data() + c.offset, qsizetype(c.length));
  }
  const QByteArray& BytesAt(qint64 r) const { return bytes_[size_t(r)]; }

  void SetNull(qint64 r);
  void SetInt(qint64 r, qint64 v);
  void SetFloat(qint64 r, double v);
  void SetBool(qint64 r, bool v);
  void SetText(qint64 r, QStringView v);
  void SetBytes(qint64 r, const QByteArray& v);

  // The cell as the field's Value() shows it (null QVariant for null cells).
  QVariant Value(qint64 r) const;
  // Stores a value already converted to the column's canonical type (see convertToFieldType).
  void SetValue(qint64 r, const QVariant& canonical);

private:
  struct Cell {
    quint32 offset;
    quint32 length;
  };
  void clearNull(qint64 r) { nulls_[size_t(r) >> 6] &= ~(quint64(1) << (r & 63)); }
  void compactArena();

  TFieldType type_;
  Storage storage_;
  qint64 rows_ = 0;
  TColumnArray<quint64> nulls_;  // bit set = null
  TColumnArray<qint64> ints_;
  TColumnArray<double> floats_;
  TColumnArray<qint8> bools_;
  TColumnArray<char16_t> arena_;
  TColumnArray<Cell> cells_;
  qint64 wasted_ = 0;  // arena characters no cell points at any more (overwritten texts)
  std::vector<QByteArray> bytes_;
};

// All physical rows of a dataset: one column per field, a deleted-bitmap and the insertion
// sequence of every row (the order rows show in when no sort is set).
class TDataStore {
public:
  TColumn* AddColumn(TFieldType type, bool computed);
  void ClearColumns();
  int ColumnCount() const { return int(columns_.size()); }
  TColumn* Column(int i) const { return columns_[size_t(i)].get(); }

  qint64 RowCount() const { return rows_; }  // physical rows, deleted ones included
  qint64 NewRow(qint64 seq);                   // all-null row; returns its id
  void ClearRows();
  void Shrink();
  qint64 MemoryUsage() const;

  bool IsDeleted(qint64 r) const { return (deleted_[size_t(r) >> 6] >> (r & 63)) & 1u; }
  void MarkDeleted(qint64 r);
  bool IsLive(qint64 r) const { return r >= 0 && r < rows_ && !IsDeleted(r); }

  qint64 Seq(qint64 r) const { return seq_[size_t(r)]; }
  void SetSeq(qint64 r, qint64 s) { seq_[size_t(r)] = s; }

private:
  // The columns receive rows a block at a time, so that appending a row costs nothing per
  // column; until Shrink they may hold up to a block of null rows beyond rows_.
  static constexpr qint64 kRowBlock = 64;
  std::vector<std::unique_ptr<TColumn>> columns_;
  qint64 rows_ = 0;
  qint64 columnRows_ = 0;  // rows the columns hold
  TColumnArray<quint64> deleted_;
  TColumnArray<qint64> seq_;
};

namespace dsdetail {

// Dates are kept as milliseconds of local wall-clock time since 1970-01-01 00:00, without any
// time-zone arithmetic: what was loaded is what is shown.
qint64 dateTimeToMsecs(const QDateTime& dt);
QDateTime msecsToDateTime(qint64 ms);
// "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]", the same with 'T', '/' as date separator, an
// optional "Z" or "+hh:mm" suffix (converted to local time). Surrounding blanks are ignored.
bool parseDateTimeText(QStringView text, qint64* msecs);
bool parseIntText(QStringView text, qint64* v);
bool parseFloatText(QStringView text, double* v);
qint64 roundHalfEven(double v);
QString formatFloat(double v);

// Converts any value into the canonical QVariant of a field type: Integer qlonglong, Float
// double, Boolean bool, DateTime QDateTime, texts QString, Blob QByteArray, null stays null.
// Empty text into a number, date or boolean field is null. `lenient` (loading from the
// database) also accepts decimal text for integers. Raises EInputError naming the field by
// `caption` (its DisplayLabel; empty names none) otherwise.
QVariant convertToFieldType(TFieldType type, const QVariant& v, const QString& caption,
                            bool lenient = false);
bool isTextType(TFieldType type);

// A key text that is equal for equal values of one type (lookup hashes).
void appendKeyPart(QString& key, const QVariant& canonical);

}  // namespace dsdetail
