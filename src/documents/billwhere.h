#pragma once
// The search criteria of a document finder: one in-memory row that the finder's controls bind
// to. An empty criterion is not used. The criteria reach the database only as parameters:
// dates bound inclusive (the whole last day counts), the number and the remark matched
// anywhere in the column ignoring case, maker and approver exactly.
#include "data/sql/dbparam.h"
#include "data/workcopy/clientdataset.h"
#include "documents/billkind.h"
#include "documents/signidfld.h"

class TBillWhere : public TCustomWhere {
  Q_OBJECT
public:
  // The condition over the header table's columns ("" when no criterion is set), with the
  // parameters it names appended to `params`.
  QString Condition(TDBParameters& params) const;

  TField* CodeFld;
  TField* BizDate1Fld;
  TField* BizDate2Fld;
  TSignIdFld* SignIdFld;
  TField* BillmanFld;
  TField* CheckmanFld;
  TField* NotesFld;

protected:
  // Adds Code, BizDate1 and BizDate2; the kind adds its own criteria and then calls addTail.
  explicit TBillWhere(QObject* parent);
  void addTail(TBillKindId kind);  // SignId, Billman, Checkman, Notes; opens the row
  virtual void ownConditions(QStringList& parts, TDBParameters& params) const;
};

// A text for "like :P escape '!'" that matches `text` anywhere, its wildcards taken literally.
QString ContainsPattern(const QString& text);
