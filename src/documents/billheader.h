#pragma once
// The header of an inventory document: what the three kinds share. The working copy holds at
// most one document (OpenById); it changes the database only through the statements below and
// mirrors what they wrote.
//
// Saving a new header gives it an Id and a number inside the caller's transaction. Should that
// transaction be rolled back, SaveRolledBack takes both back so that the next attempt inserts
// again; SaveCommitted posts the record once the transaction stands.
#include <QDate>

#include "data/sql/queryset.h"
#include "documents/billkind.h"
#include "documents/signidfld.h"

class TBillHeader : public TQuerySet {
  Q_OBJECT
public:
  const TBillKind& Kind() const { return kind_; }

  // Opens the header of that Id; true when it exists. Id 0 opens an empty set (a new document
  // is appended to it).
  bool OpenById(int id);
  int MaxId();    // the highest Id of the table, 0 when it is empty
  // The next older / newer document's Id; the current one's at either end; MaxId when no
  // document is loaded.
  int PriorId();
  int NextId();

  // Writes the record: an insert (new Id and number, written into the record, which stays in
  // insert or edit state for the caller to post) when its Id is empty or 0, else an update.
  // True when exactly one row was written; false (record unchanged) when none was, that is when
  // the document was deleted meanwhile. Errors reach the caller; a refusal of the database as
  // EInputError naming the field. Kinds may refuse to save an incomplete header (EInputError).
  bool SaveHeader();
  void SaveCommitted();   // posts the record
  void SaveRolledBack();  // takes back the Id and number the last SaveHeader gave

  // Approves (the current operator and the server's time) or un-approves (both empty). True
  // when exactly one row changed; the record then shows it (posted). False when the document
  // no longer exists; the record is left as it was. Approving needs a logged-in operator.
  bool SetChecked(bool approve);
  bool DeleteById(int id);  // true when exactly one row was deleted

  bool Checked() const;   // Checkman is not empty
  int CurrentId() const;  // 0 for none or a document not saved yet
  bool HasRecord() const;

  // The day whose month numbers new documents. Invalid (the default): the server's date at the
  // time of saving. Tests set it to know the number in advance.
  void SetNumberingDay(const QDate& day) { numberingDay_ = day; }

  TField* IdFld;
  TField* CodeFld;
  TField* BizDateFld;
  TSignIdFld* SignIdFld;  // its Field is "SignId", its NameFld the shown direction
  TField* BillmanFld;
  TField* BillTimeFld;
  TField* CheckmanFld;
  TField* CheckTimeFld;
  TField* NotesFld;
  TField* RowVerFld;  // not shown: what the document was loaded with (see rowversion.h)

protected:
  // Adds Id, Code, BizDate and the direction; the kind adds its own fields and then calls
  // addTailFields.
  TBillHeader(TBillKindId kind, QObject* parent);
  void addTailFields();

  virtual QString selectSql() const;  // by :Id
  virtual QString insertSql() const = 0;
  virtual QString updateSql() const = 0;
  // The kind's own stored values (type or order), by parameter name.
  virtual TDBParameters ownValues() const = 0;
  // Refuses an incomplete header before anything is written.
  virtual void checkComplete() const {}

private:
  bool insertHeader();
  bool updateHeader();
  TDBParameters commonValues() const;  // BizDate, SignId, Notes
  QString newCode() const;
  int scalarId(const QString& sql, int id);  // NULL answer: `id`

  const TBillKind& kind_;
  QDate numberingDay_;
  bool keyGiven_ = false;
  int savedVersion_ = 0;  // the stored version after the save running now, 0 when none
};

// A typed null for an empty field, otherwise its value: parameters keep their type either way.
QVariant ValueOrNull(const TField* field, QMetaType::Type type);
