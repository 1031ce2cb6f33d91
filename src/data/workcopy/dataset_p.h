#pragma once
// Internals of TDataSet shared by dataset.cpp, datasetsort.cpp and field.cpp. Not for use
// outside the dataset's own files.
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "data/workcopy/dataset.h"
#include "data/workcopy/datastore.h"
#include "data/workcopy/filterparser.h"

struct TSortKey {
  int field;
  bool desc;
};

// Per lookup field: the resolved field indexes and a hash from key values to the first visible
// row of the lookup set, rebuilt whenever the lookup set's data version moves on.
struct TLookupCache {
  QPointer<TDataSet> set;
  bool resolved = false;
  std::vector<int> keyFields;   // in this set
  std::vector<int> lookupKeys;  // in the lookup set
  int result = -1;              // in the lookup set
  quint64 version = ~quint64(0);
  QHash<QString, qint64> rows;
};

// One key of a Locate/Lookup: the wanted value converted to the field's type once, then
// compared with the column directly.
struct TKeyMatcher {
  int field = -1;
  const TColumn* column = nullptr;  // nullptr: lookup field, compared through its value
  TFieldType type = TFieldType::String;
  QVariant value;  // canonical; null matches null
  qint64 i = 0;
  double f = 0;
  QString s;
  Qt::CaseSensitivity cs = Qt::CaseSensitive;
  bool partial = false;

  bool textMatches(QStringView t) const {
    if (partial) return t.startsWith(s, cs);
    return t.size() == s.size() && t.compare(s, cs) == 0;
  }
};

struct TDataSet::Impl : public TFilterContext {
  explicit Impl(TDataSet* owner) : q(owner) {}

  TDataSet* q;
  std::vector<std::unique_ptr<TField>> fields;
  TDataStore store;
  TDataSetState state = TDataSetState::Inactive;
  bool loading = false;

  // Visible rows (physical ids after filter and sort) and the current position in them.
  std::vector<qint64> order;
  mutable std::vector<qint32> posOf;  // physical id -> visible index, rebuilt lazily
  mutable bool posDirty = true;
  int cur = -1;
  bool bof = true;
  bool eof = true;

  // Edit buffer of the current row (Edit) or of the new row (Insert), canonical values.
  std::vector<QVariant> buffer;
  std::vector<char> changed;
  bool modified = false;
  qint64 editRow = -1;       // Edit: the physical row being edited
  qint64 insertBefore = -1;  // Insert: the row the new one goes before; -1 appends
  int insertPos = 0;         // Insert: the visible position RecNo reports
  qint64 calcRow = -1;       // >= 0 while OnCalcFields runs for that physical row

  QString filterText;
  bool filtered = false;
  std::unique_ptr<TRowFilter> filter;
  bool filterStale = false;  // fields were redefined: compile again before use
  QString sortText;
  std::vector<TSortKey> sortKeys;
  bool sortStale = false;

  int disableCount = 0;
  bool pendingReset = false;
  qint64 currentAtDisable = -1;
  TDataSetState stateAtDisable = TDataSetState::Inactive;

  quint64 version = 0;  // moves on with every change of rows, order or fields
  qint64 lastSeq = 0;   // highest insertion sequence handed out

  mutable std::vector<TLookupCache> lookups;  // by field index

  // ---- TFilterContext
  int FilterFieldIndex(const QString& name) const override;
  TFieldType FilterFieldType(int field) const override { return fields[size_t(field)]->DataType(); }
  QString FilterFieldName(int field) const override { return fields[size_t(field)]->FieldName(); }
  const TColumn* FilterColumn(int field) const override;
  QVariant FilterValue(qint64 row, int field) const override { return rowValue(row, field); }

  // ---- values
  qint64 currentRow() const { return cur >= 0 && size_t(cur) < order.size() ? order[size_t(cur)] : -1; }
  QVariant rowValue(qint64 row, int field) const;
  QVariant fieldValue(int field) const;  // what TField::Value() shows
  void setFieldValue(int field, const QVariant& v);
  QVariant lookupValue(int field, const std::function<QVariant(int)>& keyValue) const;
  bool resolveLookup(int field, TLookupCache& c) const;

  // ---- state helpers
  void requireActive() const;
  void computeCalc(qint64 row);
  bool hasCalcFields() const;
  void discardEdit();
  void postPending();
  std::exception_ptr finishPost(qint64 row);
  void postEdit();
  void postInsert();
  qint64 seqForInsert();
  void renumberSeqs();
  void moveTo(int index, bool atBof, bool atEof);
  int visibleIndexOf(qint64 row) const;  // -1 when not visible
  void activate(TDataSetState before);
  void checkLoadCell(qint64 row, int field) const;
  // Locate/Lookup: false from buildMatchers when a value cannot be a value of its field.
  bool buildMatchers(const QString& keyFields, const QVariantList& values, TLocateOptions options,
                     std::vector<TKeyMatcher>* out) const;
  bool rowMatches(const std::vector<TKeyMatcher>& keys, qint64 row) const;

  // ---- order (datasetsort.cpp)
  void ensureCompiled();
  void rebuildOrder();
  bool rowVisible(qint64 row) const;
  int compareRows(qint64 a, qint64 b) const;
  int compareCells(int field, qint64 a, qint64 b) const;
  int insertPosition(qint64 row) const;
  std::vector<TSortKey> parseSort(const QString& text) const;

  // ---- signals (held back while controls are disabled)
  void notifyReset();
  void notifyCurrent();
  void notifyState();
  void notifyRowChanged(int row);
  void notifyRowsInserted(int row);
  void notifyRowsRemoved(int row);
  void notifyField(TField* field);
};
