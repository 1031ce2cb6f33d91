/*
 * Maps the generic column names of products, materials and bill-of-materials lines to display
 * captions kept in three static tables. LoadCaptions fills one shared hash from the settings store
 * for every column with a non-zero key. The caption, key and apply functions then read the tables
 * and that hash, falling back to each column's default when a key was never loaded. Lookups go by
 * field name and ignore case, and a column with key 0 always shows its built-in caption.
 */
#include "admin/captions.h"

#include <QHash>
#include <QList>

#include "admin/adminobjects.h"
#include "admin/keyvalue.h"
#include "data/sql/database.h"
#include "data/workcopy/dataset.h"

int ProductSearchIndex = 0;
int MaterialSearchIndex = 0;

namespace {

constexpr int kProductSearchKey = 101;
constexpr int kMaterialSearchKey = 102;

// One captioned column: its settings key (0 for a fixed caption) and the caption the delivered
// database holds, which is also the fixed caption.
struct TCaptionColumn {
  const char* FieldName;
  int Key;
  QString Default;
};

// The function-local static is built on the first call, so it does not depend on the order in
// which globals of other files are initialised.
const QList<TCaptionColumn>& productColumns() {
  static const QList<TCaptionColumn> columns = {
      {"LookId", 1001, QStringLiteral("助查码")}, {"ClassId", 0, QStringLiteral("分类编码")},
      {"Code", 1003, QStringLiteral("货号")},     {"Name", 1004, QStringLiteral("品名")},
      {"S1", 1005, QStringLiteral("规格")},       {"S2", 1006, QStringLiteral("型号")},
      {"S3", 1007, QStringLiteral("品牌")},       {"S4", 1008, QStringLiteral("包装")},
      {"S5", 1009, QStringLiteral("单位")},       {"F1", 1010, QStringLiteral("入库价")},
      {"F2", 1011, QStringLiteral("出库价")},     {"F3", 1012, QStringLiteral("库存下限")},
      {"F4", 1013, QStringLiteral("库存上限")},   {"F5", 1014, QStringLiteral("其他")},
      {"Notes", 1015, QStringLiteral("备注")},
  };
  return columns;
}

// Unlike the product table, ClassId, Price, Notes and Stock are fixed here with key 0, so
// LoadCaptions reads only the other twelve keys for materials.
const QList<TCaptionColumn>& materialColumns() {
  static const QList<TCaptionColumn> columns = {
      {"LookId", 1016, QStringLiteral("助查码")}, {"ClassId", 0, QStringLiteral("分类编码")},
      {"Code", 1018, QStringLiteral("货号")},     {"Name", 1019, QStringLiteral("品名")},
      {"S1", 1020, QStringLiteral("规格")},       {"S2", 1021, QStringLiteral("型号")},
      {"S3", 1022, QStringLiteral("品牌")},       {"S4", 1023, QStringLiteral("包装")},
      {"S5", 1024, QStringLiteral("单位")},       {"Price", 0, QStringLiteral("价格")},
      {"F2", 1026, QStringLiteral("出库价")},     {"F3", 1027, QStringLiteral("库存下限")},
      {"F4", 1028, QStringLiteral("库存上限")},   {"F5", 1029, QStringLiteral("其他")},
      {"Notes", 0, QStringLiteral("备注")},       {"Stock", 0, QStringLiteral("库存")},
  };
  return columns;
}

const QList<TCaptionColumn>& bomColumns() {
  static const QList<TCaptionColumn> columns = {
      {"BomS01", 1031, QStringLiteral("描述01")},
      {"BomS02", 1032, QStringLiteral("描述02")},
      {"BomS03", 1033, QStringLiteral("描述03")},
  };
  return columns;
}

// Captions read by LoadCaptions, by key.
QHash<int, QString>& loadedCaptions() {
  // One hash serves all three tables because their keys do not overlap (1001–1015, 1016–1029,
  // 1031–1033). It is empty until LoadCaptions runs.
  static QHash<int, QString> captions;
  return captions;
}

// Linear scan returning the first match; the pointer points into a static table, so it stays valid
// for the life of the program.
const TCaptionColumn* findColumn(const QList<TCaptionColumn>& columns, const QString& fieldName) {
  for (const TCaptionColumn& c : columns)
    if (fieldName.compare(QLatin1String(c.FieldName), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QString captionOf(const QList<TCaptionColumn>& columns, const QString& fieldName) {
  const TCaptionColumn* c = findColumn(columns, fieldName);
  if (!c) return QString();
  if (c->Key == 0) return c->Default;
  // Example: MaterialCaption("price") finds Price with key 0 and returns 价格 without touching the
  // hash. ProductCaption("code") returns the caption loaded for key 1003, or 货号 before
  // LoadCaptions.
  return loadedCaptions().value(c->Key, c->Default);
}

int keyOf(const QList<TCaptionColumn>& columns, const QString& fieldName) {
  const TCaptionColumn* c = findColumn(columns, fieldName);
  return c ? c->Key : 0;
}

void readCaptions(const QList<TCaptionColumn>& columns) {
  for (const TCaptionColumn& c : columns)
    if (c.Key != 0) loadedCaptions().insert(c.Key, Settings->GetStr(c.Key));
}

void applyCaptions(const QList<TCaptionColumn>& columns, TDataSet& ds) {
  for (int i = 0; i < ds.FieldCount(); ++i) {
    TField* field = ds.Fields(i);
    // Fields that are not in the table keep whatever display label they already had.
    if (findColumn(columns, field->FieldName())) field->SetDisplayLabel(captionOf(columns, field->FieldName()));
  }
}

}  // namespace

void LoadCaptions() {
  // Settings must exist before the transaction body dereferences it.
  InitAdminObjects();
  // Reading a missing key creates its row; all of them belong to one start.
  try {
    InTransaction([] {
      ProductSearchIndex = Settings->GetInt(kProductSearchKey);
      readCaptions(productColumns());
      MaterialSearchIndex = Settings->GetInt(kMaterialSearchKey);
      readCaptions(materialColumns());
      readCaptions(bomColumns());
    });
  } catch (...) {
    // The store may hold rows the rollback removed: it reads them afresh on its next use.
    Settings->DataSet()->Close();
    // The failure is passed on, but the search indexes and any captions read before the throw keep
    // their new values.
    throw;
  }
}

void SaveSearchIndexes() {
  InitAdminObjects();
  // Both writes go through one transaction, so they are stored together.
  InTransaction([] {
    Settings->SetInt(kProductSearchKey, ProductSearchIndex);
    Settings->SetInt(kMaterialSearchKey, MaterialSearchIndex);
  });
}

QString ProductCaption(const QString& fieldName) { return captionOf(productColumns(), fieldName); }
QString MaterialCaption(const QString& fieldName) { return captionOf(materialColumns(), fieldName); }
QString BomCaption(const QString& fieldName) { return captionOf(bomColumns(), fieldName); }

int ProductCaptionKey(const QString& fieldName) { return keyOf(productColumns(), fieldName); }
int MaterialCaptionKey(const QString& fieldName) { return keyOf(materialColumns(), fieldName); }
int BomCaptionKey(const QString& fieldName) { return keyOf(bomColumns(), fieldName); }

void ApplyProductCaptions(TDataSet& ds) { applyCaptions(productColumns(), ds); }
void ApplyMaterialCaptions(TDataSet& ds) { applyCaptions(materialColumns(), ds); }
void ApplyBomCaptions(TDataSet& ds) { applyCaptions(bomColumns(), ds); }
