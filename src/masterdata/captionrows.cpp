/*
 * Builds the rows of the product, material and bill-of-materials caption dialogs and writes edited
 * rows back as string settings. rowsOf walks a fixed table of row names and fields in order,
 * asking the caption and key functions about each field. The material rows get a fixed price row
 * spliced in. SaveCaptionRows writes only rows with a nonzero key, inside one transaction.
 */
#include "masterdata/captionrows.h"

#include <functional>

#include "admin/adminobjects.h"
#include "admin/captions.h"
#include "admin/keyvalue.h"
#include "data/sql/database.h"

namespace {

struct TRowName {
  // The row name shown, as UTF-8 text.
  const char* Name;
  // The field name, read as Latin-1; it is also the argument passed to the caption and key
  // functions.
  const char* FieldName;
};

using TCaptionOf = std::function<QString(const QString&)>;
using TKeyOf = std::function<int(const QString&)>;

TCaptionRows rowsOf(std::initializer_list<TRowName> names, const TCaptionOf& caption, const TKeyOf& key) {
  TCaptionRows rows;
  for (const TRowName& n : names) {
    const QString field = QLatin1String(n.FieldName);
    // Each row takes its key and its current caption from the functions given, so the three
    // dialogs differ only in their tables and functions.
    rows << TCaptionRow{QString::fromUtf8(n.Name), field, key(field), caption(field)};
  }
  return rows;
}

}  // namespace

TCaptionRows ProductCaptionRows() {
  return rowsOf({{"助查码", "LookId"},
                 {"字符型1", "Code"},
                 {"字符型2", "Name"},
                 {"字符型3", "S1"},
                 {"字符型4", "S2"},
                 {"字符型5", "S3"},
                 {"字符型6", "S4"},
                 {"字符型7", "S5"},
                 {"数字型1", "F1"},
                 {"数字型2", "F2"},
                 {"数字型3", "F3"},
                 {"数字型4", "F4"},
                 {"数字型5", "F5"},
                 {"备注型", "Notes"}},
                ProductCaption, ProductCaptionKey);
}

TCaptionRows MaterialCaptionRows() {
  TCaptionRows rows = rowsOf({{"助查码", "LookId"},
                              {"字符型1", "Code"},
                              {"字符型2", "Name"},
                              {"字符型3", "S1"},
                              {"字符型4", "S2"},
                              {"字符型5", "S3"},
                              {"字符型6", "S4"},
                              {"字符型7", "S5"},
                              {"数字型2", "F2"},
                              {"数字型3", "F3"},
                              {"数字型4", "F4"},
                              {"数字型5", "F5"}},
                             MaterialCaption, MaterialCaptionKey);
  // The price stands where the first number would: its caption is fixed.
  const QString price = QStringLiteral("Price");
  // Index 8 is just after LookId and the seven text rows, ahead of F2. The price's caption goes in
  // the name column and the fixed text in the value column; key 0 makes the row not editable, so
  // it is never saved.
  rows.insert(8, TCaptionRow{MaterialCaption(price), price, 0, QStringLiteral("不可更改")});
  return rows;
}

TCaptionRows BomCaptionRows() {
  return rowsOf({{"字符型1", "BomS01"}, {"字符型2", "BomS02"}, {"字符型3", "BomS03"}}, BomCaption, BomCaptionKey);
}

void SaveCaptionRows(const TCaptionRows& rows) {
  InitAdminObjects();
  try {
    InTransaction([&] {
      // Rows with key 0, such as the material price row, are skipped.
      for (const TCaptionRow& row : rows)
        if (row.Editable()) Settings->SetStr(row.Key, row.Value);
    });
  } catch (...) {
    // The store holds what the rolled-back writes put there: it reads the rows afresh next time.
    Settings->DataSet()->Close();
    throw;
  }
}
