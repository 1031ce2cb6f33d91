#pragma once
// The captions companies give to the generic columns of products, materials and bill-of-materials
// lines, and the search field each list window used last. LoadCaptions reads them from the
// settings store once at start; changes made later take effect at the next start.
//
// A caption read as empty stays empty here: a field given an empty display label shows its field
// name, while editor labels stay blank.
#include <QString>

class TDataSet;

// Reads the search-field indexes (keys 101, 102) and the captions (1001 .. 1033), in the order
// products, materials, bills of materials.
void LoadCaptions();
// Writes the two search-field indexes back (when the main window closes).
void SaveSearchIndexes();

extern int ProductSearchIndex;   // key 101
extern int MaterialSearchIndex;  // key 102

// The caption of a column by its field name (ignoring case): the loaded caption for a
// customisable column (its delivered default before LoadCaptions), the built-in caption for a
// fixed one, "" for a field that is not a captioned column.
QString ProductCaption(const QString& fieldName);
QString MaterialCaption(const QString& fieldName);  // includes "Stock" -> "库存"
QString BomCaption(const QString& fieldName);       // BomS01 .. BomS03

// The settings key of a customisable column; 0 for fixed and unknown columns.
int ProductCaptionKey(const QString& fieldName);
int MaterialCaptionKey(const QString& fieldName);
int BomCaptionKey(const QString& fieldName);

// Sets the display label of every captioned field of `ds`.
void ApplyProductCaptions(TDataSet& ds);
void ApplyMaterialCaptions(TDataSet& ds);
void ApplyBomCaptions(TDataSet& ds);
