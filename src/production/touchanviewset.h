#pragma once
// What the order list and the order history share: rows of TouchanView with the product's
// columns under the configurable product captions, and the product search over the loaded rows.
//
// Fields are read-only for grids and batch updates except those a subclass names: the key, the
// product's columns, the status and the completed quantity are written by their own operations
// (or, for the completed quantity, only by the approval of receipts), never by editing a cell.
#include "data/sql/queryset.h"

class TProductFilter;
class TItemFilter;

// The dataset filter text of product criteria over TouchanView's columns ("ProductClassId like
// '01%' and ProductCode like '%AB%'"); values go in quoted with their quotes doubled. Empty when
// no criterion is set.
QString TouchanFilterText(const TItemFilter& criteria);

class TTouchanViewSet : public TQuerySet {
  Q_OBJECT
public:
  ~TTouchanViewSet() override;

  // The product criteria (ClassId, Code, Name, LookId, S1 .. S5) that SetFilterActive applies.
  TProductFilter* Filter() const { return filter_; }
  // True applies the criteria to the rows already loaded (no statement runs); false shows every
  // loaded row.
  void SetFilterActive(bool active);

  TField* IdFld;
  TField* ProductIdFld;
  TField* ProductClassIdFld;
  TField* ProductCodeFld;
  TField* ProductNameFld;
  TField* ProductS1Fld;
  TField* ProductS2Fld;
  TField* ProductS3Fld;
  TField* ProductS4Fld;
  TField* ProductS5Fld;
  TField* TouDateFld;
  TField* QtyFld;
  TField* ComQtyFld;
  TField* NotesFld;
  TField* StatusFld;
  // Not shown: the product's lookup code, searched by the criterion LookId.
  TField* ProductLookIdFld;
  TField* RowVerFld;  // not shown: what the order was loaded with (see rowversion.h)

protected:
  // Adds Id, ProductId and the product's columns; the subclass adds the order's columns in its
  // own order and then calls finishFields with the fields an operator may edit in place.
  explicit TTouchanViewSet(QObject* parent);
  TField* addDate(const char* name, const QString& label);
  TField* addFloat(const char* name, const QString& label);
  TField* addMemo(const char* name, const QString& label);
  TField* addText(const char* name, const QString& label, int size);
  void finishFields(const QList<TField*>& editable);

  // Sets `field` of the current row in memory only (edit, set, post).
  void mirror(TField* field, const QVariant& value);
  // The current row's Id; 0 when there is no current row.
  int currentId() const;

private:
  TProductFilter* filter_;
};
