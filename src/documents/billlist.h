#pragma once
// The headers a document finder lists: the documents of one kind that meet its criteria,
// ordered by business date and Id. Not opened until the first search; not refreshed by later
// changes of the documents.
#include "data/sql/queryset.h"
#include "documents/billwhere.h"

class TBillList : public TQuerySet {
  Q_OBJECT
public:
  const TBillKind& Kind() const { return kind_; }
  TBillWhere* Where() const { return where_; }
  // Reads the documents that meet the criteria (what is still being typed counts); returns
  // their number. With no criterion every document of the kind is listed.
  int Search();

  TField* IdFld;
  TField* CodeFld;
  TField* BizDateFld;
  TSignIdFld* SignIdFld;
  TField* BillmanFld;
  TField* BillTimeFld;
  TField* CheckmanFld;
  TField* CheckTimeFld;
  TField* NotesFld;

protected:
  // Takes ownership of `where`. Adds the fields up to the direction; the kind adds its own and
  // then calls addTailFields.
  TBillList(TBillKindId kind, TBillWhere* where, QObject* parent);
  void addTailFields();

private:
  const TBillKind& kind_;
  TBillWhere* where_;
};
