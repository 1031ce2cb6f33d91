#pragma once
// The lines of one product's bill of materials, edited in memory and written in one pass.
// A removed line is only marked (DeleId 0) and hidden until the lines are saved; a new line has
// Id 0 until it is stored.
#include <QPair>

#include "data/sql/queryset.h"

class TProductBomSet : public TQuerySet {
  Q_OBJECT
public:
  explicit TProductBomSet(QObject* parent = nullptr);

  int ProductId2() const { return productId_; }
  // Loads the stored lines of `productId` (the material columns as they are now).
  void SetProductId2(int productId);
  // Hides the current line; it is deleted from the database by the next SaveLines.
  void MarkDeleted();
  // Inserts new lines, updates kept ones and deletes removed ones in one transaction. On a
  // failure nothing is written, the error is shown and false returned, and the lines keep
  // what they had before, so saving again writes them all again.
  bool SaveLines(int productId);

  TField* DeleIdFld;
  TField* IdFld;
  TField* MaterialIdFld;
  TField* MaterialCodeFld;
  TField* MaterialNameFld;
  TField* MaterialS1Fld;
  TField* MaterialS2Fld;
  TField* MaterialS3Fld;
  TField* MaterialS4Fld;
  TField* MaterialS5Fld;
  TField* MaterialPriceFld;
  TField* QtyFld;
  TField* FundFld;
  TField* NotesFld;
  TField* BomS01Fld;
  TField* BomS02Fld;
  TField* BomS03Fld;
  TField* RowVerFld;  // not shown: what the line was loaded with (see rowversion.h)

private:
  void showPresentLines();
  void saveLine(int productId, QList<TBookmark>& keysGiven);
  void writeLine(int productId, QList<TBookmark>& keysGiven);
  void withdrawKeys(const QList<TBookmark>& keysGiven);
  void takeVersions();
  QList<QPair<TBookmark, int>> versionsGiven_;  // by the save running now
  int productId_ = 0;
};
