#include "masterdata/importer.h"

#include <QDir>
#include <QFileInfo>

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/programdir.h"
#include "data/prompter.h"
#include "masterdata/itemset.h"
#include "masterdata/materialset.h"
#include "masterdata/productset.h"

namespace {

// Bound grids stay quiet while a long step walks the records; they redraw once at the end.
class TQuietControls {
public:
  explicit TQuietControls(TDataSet* ds) : ds_(ds) { ds_->DisableControls(); }
  ~TQuietControls() { ds_->EnableControls(); }
  TQuietControls(const TQuietControls&) = delete;
  TQuietControls& operator=(const TQuietControls&) = delete;

private:
  TDataSet* ds_;
};

// Row numbers in messages count as the spreadsheet does: the titles are row 1.
int sheetRowNumber(int dataRow) { return dataRow + 2; }

}  // namespace

TImportJob::TImportJob(std::unique_ptr<TItemSet> target, const QString& templateName)
    : target_(std::move(target)), templateName_(templateName) {}

TImportJob::~TImportJob() = default;

QString TImportJob::MissingFileText(const QString& path) {
  return QStringLiteral("\r\n源文件%1不存在,请检查.").arg(path);
}

QString TImportJob::DoneText() { return QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"); }

QString TImportJob::TemplateFile() const {
  const QString base = ProgramDir() + QLatin1Char('/') + templateName_;
  const QString xls = base + QStringLiteral(".xls");
  const QString xlsx = base + QStringLiteral(".xlsx");
  if (!QFileInfo(xls).isFile() && QFileInfo(xlsx).isFile()) return QDir::toNativeSeparators(xlsx);
  return QDir::toNativeSeparators(xls);
}

// ---------------------------------------------------------------- source

bool TImportJob::Connect(const QString& path) {
  mapping_.clear();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    CurrentPrompter().Message(Prompter::Icon::Warning, QStringLiteral("警告"), MissingFileText(path), Prompter::Ok);
    return false;
  }
  CloseWorkbook();
  sheets_ = ReadWorkbook(path);
  table_ = sheets_.isEmpty() ? -1 : 0;
  return true;
}

void TImportJob::CloseWorkbook() {
  sheets_.clear();
  table_ = -1;
}

QStringList TImportJob::TableNames() const {
  QStringList names;
  for (const TSheet& s : sheets_) names << s.Name;
  return names;
}

void TImportJob::SelectTable(int index) { table_ = index >= 0 && index < sheets_.size() ? index : -1; }

const TSheet* TImportJob::Source() const { return table_ >= 0 ? &sheets_[table_] : nullptr; }

QStringList TImportJob::SourceTitles() const {
  const TSheet* s = Source();
  return s ? s->Columns : QStringList();
}

// ---------------------------------------------------------------- mapping

void TImportJob::BuildMapping() {
  mapping_.clear();
  QList<TField*> fields = target_->EntryFields();
  fields << target_->ClassIdFld;
  const QStringList titles = SourceTitles();
  for (TField* f : fields) {
    TMappingRow row;
    row.Target = f;
    row.Label = f->DisplayLabel();
    if (f == target_->ClassIdFld) row.Label += QStringLiteral("(Id号)");
    // Only an exactly equal title is taken over; anything else the operator ties by hand.
    if (titles.contains(row.Label)) row.Source = row.Label;
    mapping_ << row;
  }
}

void TImportJob::SetMappingSource(int row, const QString& sourceTitle) {
  if (row >= 0 && row < mapping_.size()) mapping_[row].Source = sourceTitle;
}

// ---------------------------------------------------------------- preview

void TImportJob::LoadPreview(const TProgress& progress) {
  target_->OpenById(-1);
  TDataSet* ds = target_->Query();
  const TSheet* source = Source();
  if (!source) return;

  // The source column of every mapping row, looked up once instead of once per row.
  QVector<int> columns;
  for (const TMappingRow& m : mapping_) columns << (m.Source.isEmpty() ? -1 : source->Columns.indexOf(m.Source));

  TQuietControls quiet(ds);
  for (int r = 0; r < source->Rows.size(); ++r) {
    if (progress) progress(r + 1);
    const QVariantList& values = source->Rows[r];
    ds->Append();
    for (int i = 0; i < mapping_.size(); ++i) {
      const int c = columns[i];
      if (c < 0 || c >= values.size() || !values[c].isValid()) continue;
      try {
        mapping_[i].Target->SetValue(values[c]);
      } catch (const EError& e) {
        ds->Cancel();
        throw EError(QStringLiteral("源数据第%1行“%2”列的值不能导入到“%3”:\r\n%4")
                         .arg(sheetRowNumber(r))
                         .arg(mapping_[i].Source, mapping_[i].Label, e.Message()));
      }
    }
    ds->Post();
  }
  ds->First();
}

// ---------------------------------------------------------------- import

void TImportJob::ImportRows(const TProgress& progress) {
  TDataSet* ds = target_->Query();
  if (!ds->Active()) return;
  ds->CheckBrowseMode();
  TQuietControls quiet(ds);
  const TBookmark current = ds->GetBookmark();

  // The rows are visited by bookmark: giving a row its key may move it in a sorted preview.
  QVector<TBookmark> rows;
  rows.reserve(ds->RecordCount());
  for (int i = 0; i < ds->RecordCount(); ++i) rows << ds->BookmarkAt(i);

  QVector<TBookmark> keyed;  // rows that received a key in this pass
  Database->BeginTrans();
  try {
    target_->BeginKeyRun();
    for (int i = 0; i < rows.size(); ++i) {
      ds->GotoBookmark(rows[i]);
      const bool inserting = target_->IdFld->AsInteger() == 0;
      ds->Edit();
      // An insert that writes no row must not pass as imported.
      if (!target_->Save()) throw EError(QStringLiteral("第%1条记录没有写入数据库.").arg(i + 1));
      if (inserting) keyed << rows[i];
      if (progress) progress(i + 1);
    }
    target_->EndKeyRun();
    Database->CommitTrans();
  } catch (...) {
    target_->EndKeyRun();
    if (ds->State() == TDataSetState::Edit || ds->State() == TDataSetState::Insert) ds->Cancel();
    // The keys are withdrawn before the rollback, so the preview is right even if that fails.
    withdrawKeys(keyed);
    if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
    Database->RollbackTrans();
    throw;
  }
  if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
}

// The rolled-back rows lose the keys they were given, so that finishing again inserts them
// instead of updating rows that do not exist.
void TImportJob::withdrawKeys(const QVector<TBookmark>& rows) {
  TDataSet* ds = target_->Query();
  for (TBookmark b : rows) {
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    ds->Edit();
    target_->IdFld->Clear();
    ds->Post();
  }
}

// ---------------------------------------------------------------- corrections

void TImportJob::SetRowsValue(TField* field, const QVector<TBookmark>& rows, const QString& text) {
  TDataSet* ds = target_->Query();
  if (!ds->Active() || !field) return;
  ds->CheckBrowseMode();
  const TBookmark current = ds->GetBookmark();
  {
    TQuietControls quiet(ds);
    try {
      for (TBookmark b : rows) {
        if (!ds->BookmarkValid(b)) continue;
        ds->GotoBookmark(b);
        ds->Edit();
        field->SetAsString(text);
        ds->Post();
      }
    } catch (...) {
      ds->Cancel();
      if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
      throw;
    }
  }
  if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
}

void TImportJob::DeleteRows(const QVector<TBookmark>& rows) {
  TDataSet* ds = target_->Query();
  if (!ds->Active()) return;
  ds->CheckBrowseMode();
  TQuietControls quiet(ds);
  for (TBookmark b : rows) {
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    ds->Delete();
  }
}

// ---------------------------------------------------------------- the two jobs

std::unique_ptr<TImportJob> NewMaterialImportJob() {
  return std::make_unique<TImportJob>(std::make_unique<TMaterialSet>(), QStringLiteral("materials"));
}

std::unique_ptr<TImportJob> NewProductImportJob() {
  return std::make_unique<TImportJob>(std::make_unique<TProductSet>(), QStringLiteral("products"));
}
