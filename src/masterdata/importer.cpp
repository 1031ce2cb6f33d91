#include "masterdata/importer.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "data/sql/database.h"
#include "data/workcopy/dataset.h"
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

// Numbers from here on are no longer shown digit for digit, and the whole-number columns could
// not hold them.
constexpr double kNumberLimit = 1e15;

bool isText(const TField* f) {
  return f->DataType() == TFieldType::String || f->DataType() == TFieldType::WideString ||
         f->DataType() == TFieldType::Memo;
}

// Characters as the database counts them: a pair of surrogates is one.
int characterCount(const QString& text) {
  int n = 0;
  for (QChar c : text)
    if (!c.isLowSurrogate()) ++n;
  return n;
}

QString firstCharacters(const QString& text, int count) {
  int end = 0;
  for (int n = 0; end < text.size() && n < count; ++n)
    end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
  return text.left(end);
}

}  // namespace

TImportJob::TImportJob(std::unique_ptr<TItemSet> target, const QString& templateName)
    : target_(std::move(target)), templateName_(templateName) {}

TImportJob::~TImportJob() = default;

QString TImportJob::MissingFileText(const QString& path) {
  return QStringLiteral("\r\n源文件%1不存在,请检查.").arg(path);
}

QString TImportJob::DoneText() { return QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"); }

QString TImportJob::TemplateFile() const {
  const QString base = ResourceDir() + QLatin1Char('/') + templateName_;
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
  // Only the names now: a workbook may hold many sheets, or list one many times, and only the
  // chosen one is read.
  tables_ = ReadSheetNames(path);
  path_ = path;
  if (!tables_.isEmpty()) SelectTable(0);
  return true;
}

void TImportJob::CloseWorkbook() {
  path_.clear();
  tables_.clear();
  source_ = TSheet();
  table_ = -1;
}

QStringList TImportJob::TableNames() const { return tables_; }

void TImportJob::SelectTable(int index) {
  source_ = TSheet();
  table_ = -1;
  if (index < 0 || index >= tables_.size()) return;
  source_ = ReadSheet(path_, index);
  table_ = index;
}

const TSheet* TImportJob::Source() const { return table_ >= 0 ? &source_ : nullptr; }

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

bool TImportJob::ImportRows(const TProgress& progress) {
  TDataSet* ds = target_->Query();
  if (!ds->Active()) return false;
  ds->CheckBrowseMode();
  if (!settleFaults()) return false;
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
  return true;
}

// ---------------------------------------------------------------- faults

QString TImportJob::CellFault(const TField* field, const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  if (isText(field)) {
    if (field->Size() > 0 && characterCount(value.toString()) > field->Size())
      return QStringLiteral("超过%1个字符").arg(field->Size());
  } else if (field->DataType() == TFieldType::Float) {
    const double d = value.toDouble();
    if (!std::isfinite(d)) return QStringLiteral("不是有效的数值");
    if (std::fabs(d) >= kNumberLimit) return QStringLiteral("超出数值范围");
  }
  return QString();
}

// The columns an operator fills. The class code is left to the database: it must name an
// existing class, and every class code fits its column.
bool TImportJob::checked(const TField* field) const {
  for (const TField* f : target_->EntryFields())
    if (f == field) return true;
  return false;
}

QString TImportJob::FaultAt(int row, const TField* field) const {
  TDataSet* ds = target_->Query();
  if (!ds->Active() || !checked(field)) return QString();
  return CellFault(field, ds->ValueAt(row, field->Index()));
}

QVector<TImportJob::TCellFault> TImportJob::Faults() const {
  QVector<TCellFault> faults;
  TDataSet* ds = target_->Query();
  if (!ds->Active()) return faults;
  const QList<TField*> fields = target_->EntryFields();
  for (int r = 0; r < ds->RecordCount(); ++r) {
    for (TField* f : fields) {
      const QString fault = CellFault(f, ds->ValueAt(r, f->Index()));
      if (fault.isEmpty()) continue;
      faults << TCellFault{r, ds->BookmarkAt(r), f,
                           QStringLiteral("第%1行“%2”%3.").arg(r + 1).arg(f->DisplayLabel(), fault), isText(f)};
    }
  }
  return faults;
}

// Numbers out of range are for the operator to correct; texts too long may be cut when the
// operator agrees. The rows are told as the preview numbers them, where they are marked.
bool TImportJob::settleFaults() {
  const QVector<TCellFault> faults = Faults();
  if (faults.isEmpty()) return true;
  const auto more = [&](int others) {
    return others > 0 ? QStringLiteral("\r\n(另有%1处)").arg(others) : QString();
  };
  QVector<TCellFault> numbers, texts;
  for (const TCellFault& f : faults) (f.Cuttable ? texts : numbers) << f;
  if (!numbers.isEmpty()) {
    ShowInfo(numbers.first().Text + more(int(numbers.size()) - 1) +
             QStringLiteral("\r\n请在预览中改正标红的单元格后再导入."));
    return false;
  }
  const QString question = texts.first().Text + more(int(texts.size()) - 1) +
                           QStringLiteral("\r\n\r\n把超长的文字截短后导入吗?\r\n"
                                          "(选“否”可先在预览中修改标红的单元格.)");
  if (CurrentPrompter().Message(Prompter::Icon::Question, QStringLiteral("导入"), question,
                                Prompter::Yes | Prompter::No) != Prompter::Yes)
    return false;

  TDataSet* ds = target_->Query();
  const TBookmark current = ds->GetBookmark();
  {
    TQuietControls quiet(ds);
    for (const TCellFault& f : texts) {
      if (!ds->BookmarkValid(f.Bookmark)) continue;
      ds->GotoBookmark(f.Bookmark);
      ds->Edit();
      f.Field->SetAsString(firstCharacters(f.Field->AsString(), f.Field->Size()));
      ds->Post();
    }
  }
  if (ds->BookmarkValid(current)) ds->GotoBookmark(current);
  return true;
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
