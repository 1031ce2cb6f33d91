#pragma once
// TDataSet: the in-memory working copy that every business object, grid and bound control
// works on. Rows are read from the database once (through the bulk-load calls) and afterwards
// Append/Edit/Post/Cancel/Delete change only this copy; the business objects write to the
// database with their own parameterised statements and mirror the change here.
//
// Storage is by column (typed arrays, texts packed per column), so that a working copy of a
// hundred thousand rows stays small and a filter can run over it quickly. Rows have a physical
// id that never changes while the set is open (the bookmark); the visible order is a list of
// physical ids after sort and filter. RecNo counts visible rows from 1.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

enum class TFieldType { Integer, Float, String, WideString, Memo, Boolean, DateTime, Blob };
enum class TFieldKind { Data, Calculated, Lookup };
enum class TDataSetState { Inactive, Browse, Edit, Insert };

class TDataSet;
class TDataStore;   // column storage (private to the implementation)
class TRowFilter;   // compiled filter (private to the implementation)

using TBookmark = qint64;  // physical row id; -1 = none

class TField {
public:
  TField(TDataSet* owner, TFieldType type, const QString& name, TFieldKind kind);

  TDataSet* DataSet() const { return owner_; }
  int Index() const;  // position in the dataset's field list
  TFieldType DataType() const { return type_; }
  TFieldKind FieldKind() const { return kind_; }
  bool IsCalculated() const { return kind_ == TFieldKind::Calculated; }
  bool IsLookup() const { return kind_ == TFieldKind::Lookup; }
  const QString& FieldName() const { return name_; }

  QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }  // empty label shows the name
  void SetDisplayLabel(const QString& label) { label_ = label; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int Size() const { return size_; }  // characters, for texts; 0 = no limit
  void SetSize(int size) { size_ = size; }
  int DisplayWidth() const;  // pixels for grids: set explicitly, else derived from type and size
  void SetDisplayWidth(int px) { displayWidth_ = px; }
  // A number format for showing floats: "0.00" two decimals always, "0.####" up to four with
  // trailing zeros dropped; empty shows the value as is.
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& format) { displayFormat_ = format; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool ro) { readOnly_ = ro; }
  bool CanModify() const;  // data field, not read-only

  // Lookup fields: KeyFields of this set ("A;B") are looked up in LookupKeyFields of the other set
  // and the value of LookupResultField is shown. Read-only.
  void SetLookup(TDataSet* lookupDataSet, const QString& keyFields, const QString& lookupKeyFields,
                 const QString& lookupResultField);
  TDataSet* LookupDataSet() const { return lookupDataSet_; }
  const QString& KeyFields() const { return keyFields_; }
  const QString& LookupKeyFields() const { return lookupKeyFields_; }
  const QString& LookupResultField() const { return lookupResultField_; }

  // Value of the current record (the edit buffer while editing or inserting).
  QVariant Value() const;
  void SetValue(const QVariant& v);  // converts to the field's type; EError when it cannot
  bool IsNull() const;
  void Clear();  // sets null

  int AsInteger() const;  // null reads 0
  qint64 AsLargeInt() const;
  double AsFloat() const;  // null reads 0
  QString AsString() const;  // null reads ""
  QDateTime AsDateTime() const;  // null reads an invalid QDateTime
  bool AsBoolean() const;  // null reads false
  QByteArray AsBytes() const;
  void SetAsInteger(int v) { SetValue(v); }
  void SetAsFloat(double v) { SetValue(v); }
  void SetAsString(const QString& v) { SetValue(v); }
  void SetAsDateTime(const QDateTime& v) { SetValue(v); }
  void SetAsBoolean(bool v) { SetValue(v); }

  // Text for grids and exports: dates "yyyy-MM-dd" (with " HH:mm:ss" when the time is not
  // midnight), floats in shortest form, booleans "True"/"False", null "".
  QString DisplayText() const;
  static QString FormatValue(TFieldType type, const QVariant& v);
  static QString FormatValue(TFieldType type, const QVariant& v, const QString& displayFormat);

private:
  friend class TDataSet;
  TDataSet* owner_;
  int index_ = -1;  // set by TDataSet::AddField
  TFieldType type_;
  QString name_;
  TFieldKind kind_;
  QString label_;
  bool visible_ = true;
  int size_ = 0;
  int displayWidth_ = 0;
  bool readOnly_ = false;
  QString displayFormat_;
  QPointer<TDataSet> lookupDataSet_;  // a destroyed lookup set reads as none
  QString keyFields_, lookupKeyFields_, lookupResultField_;
};

struct TLocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;  // text values match when the field starts with the given text
};

class TDataSet : public QObject {
  Q_OBJECT
public:
  explicit TDataSet(QObject* parent = nullptr);
  ~TDataSet() override;

  // ---- fields (defined while inactive)
  TField* AddField(TFieldType type, const QString& name, const QString& label = QString(),
                   bool visible = true, int size = -1, TFieldKind kind = TFieldKind::Data);
  int FieldCount() const;
  TField* Fields(int index) const;
  TField* FindField(const QString& name) const;   // ignoring case; nullptr when absent
  TField* FieldByName(const QString& name) const;  // EError "找不到字段 'X'." when absent
  void ClearFields();                                // EError when active

  // ---- opening and closing
  void CreateDataSet();  // opens with no rows (in-memory sets)
  void Close();          // back to inactive; rows dropped, fields kept
  bool Active() const;
  TDataSetState State() const;

  // Bulk loading, used by the data layer when it opens SQL. Fields must exist.
  void BeginLoad();                 // drops all rows; the set counts as inactive until EndLoad
  qint64 NewLoadRow();              // appends an all-null physical row, returns its id
  void LoadValue(qint64 row, int field, const QVariant& v);  // converts to the field's type
  void LoadInt(qint64 row, int field, qint64 v);
  void LoadFloat(qint64 row, int field, double v);
  void LoadText(qint64 row, int field, QStringView v);
  void LoadBytes(qint64 row, int field, const QByteArray& v);
  void EndLoad();  // computes calculated fields, applies sort and filter, first row, Browse, reset

  // ---- navigation over the visible rows (after filter and sort)
  void First();
  void Last();
  void Next();   // sets Eof when already on the last row
  void Prior();  // sets Bof when already on the first row
  int MoveBy(int distance);  // returns the distance actually moved
  bool Bof() const;
  bool Eof() const;
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int recNo);
  int RecordCount() const;
  bool IsEmpty() const;

  TBookmark GetBookmark() const;  // -1 when empty
  bool BookmarkValid(TBookmark b) const;  // row exists and is visible
  void GotoBookmark(TBookmark b);  // EError "找不到记录." when not valid

  // Field names separated by ';'. Moves to the first matching visible row on success.
  bool Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options = {});
  bool Locate(const QString& keyField, const QVariant& value, TLocateOptions options = {});
  // Value of resultField in the first visible row matching, without moving; null when none.
  QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) const;

  // ---- changes (only ever to this working copy)
  void Append();  // new row at the end, state Insert
  void Insert();  // new row before the current one, state Insert
  void Edit();    // state Edit on the current row; EError on an empty set
  void Post();    // stores the edit buffer; re-sorts and re-filters that row
  void Cancel();  // discards the edit buffer
  void Delete();  // removes the current row (cancels a pending insert instead)
  void CheckBrowseMode();  // posts a pending edit
  bool Modified() const;   // a field was set since Edit/Append

  // ---- random access for grids and exports (0-based visible row; no move, no signals)
  QVariant ValueAt(int row, int field) const;
  QString DisplayTextAt(int row, int field) const;
  TBookmark BookmarkAt(int row) const;
  int RowOfBookmark(TBookmark b) const;  // -1 when not visible

  // ---- filter (dataset filter language) and sort
  // SetFilter parses at once: a text that does not parse raises EError and leaves the old filter.
  void SetFilter(const QString& text);
  const QString& Filter() const;
  void SetFiltered(bool on);
  bool Filtered() const;
  // "Name", "Code DESC , Name": names separated by ','; DESC/ASC after a name. Empty: load order.
  void SetSort(const QString& text);  // unknown field: EError, sort unchanged
  const QString& Sort() const;

  // Calculated fields: called with the set positioned on each row (on open, after Post and on
  // RefreshCalcFields); it may set only calculated fields.
  std::function<void(TDataSet&)> OnCalcFields;
  void RefreshCalcFields();
  // Called by Post and CheckBrowseMode on the edit buffer just before it is stored, after bound
  // controls wrote their text; it may set data fields. When it throws, nothing is stored and the
  // row stays in edit.
  std::function<void(TDataSet&)> OnBeforePost;

  // ---- bound controls
  void DisableControls();  // nests; signals wait until the last EnableControls
  void EnableControls();   // emits DataReset once if anything changed meanwhile
  bool ControlsDisabled() const;
  void UpdateRecord();  // asks bound controls to write their pending text (FlushEdits)

  // Raw size of the data held, for the memory measurements of the benchmarks.
  qint64 MemoryUsage() const;

signals:
  void StateChanged();                 // state moved between inactive/browse/edit/insert
  void DataReset();                    // rows, order, fields or open state changed wholesale
  void RowChanged(int row);            // one visible row's values changed (0-based)
  void RowsInserted(int first, int last);
  void RowsRemoved(int first, int last);
  void CurrentChanged();               // the current row moved
  void FieldChanged(TField* field);    // a field of the edit buffer was set
  void UpdateRecordRequested();        // bound controls: write your pending text now

private:
  friend class TField;
  void beginInsert(qint64 before, int pos);
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Quotes a text for use inside a dataset filter text: 'O''Brien'.
QString QuoteFilterText(const QString& text);
