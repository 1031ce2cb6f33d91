#pragma once
// What the sort dialog edits: the sortable fields of a working copy in priority order, each with
// its direction ("ASC", "DESC" or none). Reads and writes the dataset's sort text
// ("ProductCode DESC,ProductName ASC") and builds the display form ("货号 降序,品名 升序").
#include <QString>
#include <QVector>

class TDataSet;
class TField;

class TSortChoice {
public:
  struct Entry {
    QString Name;       // field name
    QString Label;      // display label
    QString Direction;  // "ASC", "DESC" or empty (not sorted)
    int FieldIndex = -1;  // position in the dataset's field list
  };

  // Data fields that are not blobs or memos can be sorted, visible or not.
  static bool Eligible(const TField& field);
  // "升序" for "ASC", "降序" for "DESC", empty otherwise.
  static QString DirectionLabel(const QString& direction);

  // Lists the eligible fields in field order, none sorted; `allFields` false leaves out the
  // invisible ones.
  void FillFields(const TDataSet& ds, bool allFields);

  // Places the sorted fields of `text` at the top, in its order, with their directions; every
  // other field follows in field order, unsorted. Accepts the dataset's sort texts: items
  // separated by commas, a missing direction meaning ascending, names in "" or [] when they hold
  // blanks, and "A;B" (the key fields of a lookup column) for both fields. Raises EError, leaving
  // the list as it was, for a name that is not in the list or a word that is not a direction.
  void SetSortString(const QString& text);
  // "," between the sorted fields in list order, each its name, a blank and its direction.
  QString SortString() const;
  // The same with display labels and "升序"/"降序".
  QString SortLabels() const;

  // none → ascending → descending → none.
  void StepDirection(int row);
  // Moves the entry at `from` to position `to`; the others close up.
  void MoveRow(int from, int to);

  int Count() const { return int(entries_.size()); }
  const Entry& At(int row) const { return entries_[row]; }
  int IndexOf(const QString& name) const;  // ignoring case; -1 when absent

private:
  QVector<Entry> entries_;
};
