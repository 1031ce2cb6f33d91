#pragma once
// What the material and product records share: the same column layout (a class code, an article
// number, a name, a lookup code, five texts, five numbers and a remark), the same statements
// apart from the table and the first number's name, and the same search over the loaded rows.
//
// The three last numbers are whole numbers kept in float columns; an empty number is written
// as 0 and CostId is never given a value.
#include <QString>
#include <QStringList>
#include <functional>

#include "data/workcopy/clientdataset.h"
#include "data/sql/queryset.h"

// One in-memory row of search criteria. An empty criterion does not restrict; ClassId matches
// the class and every class below it, the others match anywhere in the text.
class TItemFilter : public TCustomWhere {
  Q_OBJECT
public:
  // `caption` names a column by its field name (the material or product captions).
  TItemFilter(const std::function<QString(const QString&)>& caption, QObject* parent = nullptr);

  // The dataset filter text of the criteria; empty when none is set.
  QString FilterText() const;
  // The criterion of a field name (ClassId, Code, Name, LookId, S1 .. S5); nullptr otherwise.
  TField* Criterion(const QString& fieldName) const;

  TField* ClassIdFld;
  TField* CodeFld;
  TField* NameFld;
  TField* LookIdFld;
  TField* S1Fld;
  TField* S2Fld;
  TField* S3Fld;
  TField* S4Fld;
  TField* S5Fld;
};

class TItemSet : public TQuerySet {
  Q_OBJECT
public:
  ~TItemSet() override;

  const QString& TableName() const { return table_; }
  void OpenAll();
  // -1 opens an empty set that still carries every field.
  void OpenById(int id);
  int NewId();
  // Many inserts in one transaction (the import): the highest key is read once and the keys
  // are counted on from it until EndKeyRun, instead of one look-up per record.
  void BeginKeyRun();
  void EndKeyRun() { keyRun_ = false; }
  // Writes the current record: an update when Id is set, else an insert under the next key.
  // True when exactly one row was written; the record is then posted locally (an insert with
  // its new Id). Errors go on to the caller with the record left as it was; a refusal of the
  // database as EInputError naming the column by its caption.
  bool Save();
  // Deletes the current record from the database and then locally; a refusal by the database
  // (the row is still in use) is shown and nothing is deleted. A record another operator
  // deleted meanwhile is reported, and the list read again.
  virtual void DeleteCurrent();

  TItemFilter* Filter() const { return filter_; }
  bool Filtered() const;
  // True applies the criteria of Filter to the loaded rows; false shows every row.
  void SetFiltered(bool on);

  TField* IdFld;
  TField* ClassIdFld;
  TField* CodeFld;
  TField* NameFld;
  TField* LookIdFld;
  TField* S1Fld;
  TField* S2Fld;
  TField* S3Fld;
  TField* S4Fld;
  TField* S5Fld;
  TField* F2Fld;
  TField* F3Fld;
  TField* F4Fld;
  TField* F5Fld;
  TField* NotesFld;
  TField* RowVerFld;  // not shown: what the row was loaded with (see rowversion.h)

  // The fields an operator fills, in the order of the import columns (without ClassId).
  QList<TField*> EntryFields() const;
  // The first number: Price of a material, F1 of a product.
  TField* FirstNumberFld() const { return firstNumber_; }

protected:
  struct TextSizes {
    int Code, Name, LookId, S1, S2, S3, S4, S5;
  };
  // Takes ownership of `filter`.
  TItemSet(const QString& table, const QString& firstNumber, const TextSizes& sizes,
           const std::function<QString(const QString&)>& caption, TItemFilter* filter, QObject* parent);
  // Runs the delete statements of a record inside the caller's transaction; returns the number
  // of records deleted.
  virtual int deleteRows(int id);

private:
  TField* addText(const QString& name, int size);
  TField* addNumber(const QString& name);
  TDBParameters saveParams(int id) const;
  void postSaved(bool inserted, int id);
  // A guarded update of `id` wrote nothing: raises the conflict (after reading the list again)
  // when the row is still there.
  void overtaken(int id);

  QString table_;
  std::function<QString(const QString&)> caption_;
  TField* firstNumber_ = nullptr;
  TItemFilter* filter_;
  bool keyRun_ = false;
  int lastKey_ = 0;
};

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
qint64 RoundHalfEven(double value);
