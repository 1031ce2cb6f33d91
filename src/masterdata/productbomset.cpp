/*
 * Keeps one product's bill-of-materials lines from ProductBomView in memory and writes them back
 * in one pass. A removed line keeps its record with DeleId 0 and is hidden by the DeleId > 0
 * filter; a new line has Id 0. SaveLines visits every line by bookmark inside one transaction, and
 * writeLine deletes, updates under the RowVer guard, or inserts it. The keys given and versions
 * counted are recorded and applied locally only after the transaction: versions after success,
 * keys withdrawn after a failure.
 */
#include "masterdata/productbomset.h"

#include "admin/captions.h"
#include "admin/operator.h"
#include "data/sql/database.h"
#include "data/sql/dbrefusal.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/recordset.h"
#include "data/sql/rowversion.h"
#include "data/sql/datalayer.h"

namespace {

const QString kPresentLines = QStringLiteral("DeleId > 0");

// Re-enables the display on every way out of a pass over all lines.
class TControlsOff {
public:
  // Controls stay disabled while the object lives; the destructor enables them again even when
  // SaveLines leaves by an exception.
  explicit TControlsOff(TDataSet* ds) : ds_(ds) { ds_->DisableControls(); }
  ~TControlsOff() { ds_->EnableControls(); }

private:
  TDataSet* ds_;
};

}  // namespace

TProductBomSet::TProductBomSet(QObject* parent) : TQuerySet(parent) {
  const auto text = [this](const char* name, const QString& label, int size) {
    return AddField(TFieldType::WideString, QLatin1String(name), label, true, size);
  };
  DeleIdFld = AddField(TFieldType::Integer, QStringLiteral("DeleId"), QString(), false);
  IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), false);
  MaterialIdFld = AddField(TFieldType::Integer, QStringLiteral("MaterialId"), QString(), false);
  MaterialCodeFld = text("MaterialCode", MaterialCaption(QStringLiteral("Code")), 30);
  MaterialNameFld = text("MaterialName", MaterialCaption(QStringLiteral("Name")), 30);
  MaterialS1Fld = text("MaterialS1", MaterialCaption(QStringLiteral("S1")), 200);
  MaterialS2Fld = text("MaterialS2", MaterialCaption(QStringLiteral("S2")), 50);
  MaterialS3Fld = text("MaterialS3", MaterialCaption(QStringLiteral("S3")), 50);
  MaterialS4Fld = text("MaterialS4", MaterialCaption(QStringLiteral("S4")), 50);
  MaterialS5Fld = text("MaterialS5", MaterialCaption(QStringLiteral("S5")), 50);
  // Price and amount are shown only when ShowPrices allows it.
  MaterialPriceFld = AddField(TFieldType::Float, QStringLiteral("MaterialPrice"), QStringLiteral("价格"), ShowPrices);
  QtyFld = AddField(TFieldType::Float, QStringLiteral("Qty"), QStringLiteral("数量"), true);
  FundFld = AddField(TFieldType::Float, QStringLiteral("Fund"), QStringLiteral("金额"), ShowPrices, -1,
                     TFieldKind::Calculated);
  FundFld->SetDisplayFormat(QStringLiteral("0.00"));
  NotesFld = text("Notes", QStringLiteral("备注"), 50);
  BomS01Fld = text("BomS01", BomCaption(QStringLiteral("BomS01")), 50);
  BomS02Fld = text("BomS02", BomCaption(QStringLiteral("BomS02")), 50);
  BomS03Fld = text("BomS03", BomCaption(QStringLiteral("BomS03")), 50);
  RowVerFld = AddField(TFieldType::Integer, QStringLiteral("RowVer"), QStringLiteral("RowVer"), false);
  // The amount is computed at each calculation, e.g. Qty 3 at price 2.5 gives 7.5, shown as 7.50.
  query_->OnCalcFields = [this](TDataSet&) { FundFld->SetAsFloat(QtyFld->AsFloat() * MaterialPriceFld->AsFloat()); };
}

void TProductBomSet::showPresentLines() {
  query_->SetFilter(kPresentLines);
  query_->SetFiltered(true);
}

// Lines come in Id order, and marked lines are hidden right after loading.
void TProductBomSet::SetProductId2(int productId) {
  productId_ = productId;
  Open(QStringLiteral("select * from ProductBomView where ProductId=:ProductId order by Id"),
       {DBParam(QStringLiteral("ProductId"), productId)});
  showPresentLines();
}

void TProductBomSet::MarkDeleted() {
  // A pending edit is posted first; setting DeleId to 0 then drops the line out of the DeleId > 0
  // filter.
  FlushEdits();
  if (!query_->Active() || query_->IsEmpty()) return;
  query_->Edit();
  DeleIdFld->SetAsInteger(0);
  query_->Post();
}

void TProductBomSet::saveLine(int productId, QList<TBookmark>& keysGiven) {
  // The keys of the line have no field of their own that the grid shows.
  const QHash<QString, QString> keyCaptions = {{QStringLiteral("MaterialId"), QStringLiteral("物料")},
                                               {QStringLiteral("ProductId"), QStringLiteral("产品")}};
  // Refusals on the two key columns are named 物料 and 产品, since no shown field carries them.
  ExplainRefusals(*query_, [&] { writeLine(productId, keysGiven); }, keyCaptions);
}

void TProductBomSet::writeLine(int productId, QList<TBookmark>& keysGiven) {
  const int id = IdFld->AsInteger();
  if (DeleIdFld->AsInteger() == 0) {
    // A line removed before it was ever stored has no row to delete.
    if (id != 0)
      Database->ExecSQL(QStringLiteral("delete from productbom where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    return;
  }
  const TDBParameters values = {
      DBParam(QStringLiteral("MaterialId"), MaterialIdFld->AsInteger()),
      DBParam(QStringLiteral("Qty"), QtyFld->AsFloat()),
      DBParam(QStringLiteral("Notes"), NotesFld->AsString()),
      DBParam(QStringLiteral("BomS01"), BomS01Fld->AsString()),
      DBParam(QStringLiteral("BomS02"), BomS02Fld->AsString()),
      DBParam(QStringLiteral("BomS03"), BomS03Fld->AsString()),
  };
  if (id != 0) {
    // The update is guarded by the loaded RowVer. The new version is only recorded here and set on
    // the line by takeVersions after the commit, so a rollback leaves the loaded one in force.
    const int version = LoadedRowVersion(RowVerFld);
    const int written = Database->ExecSQL(
        QStringLiteral("update productbom set MaterialId=:MaterialId, Qty=:Qty, Notes=:Notes, BomS01=:BomS01, "
                       "BomS02=:BomS02, BomS03=:BomS03, RowVer=RowVer+1 where Id=:Id and RowVer=:RowVer"),
        values + TDBParameters{DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("RowVer"), version)});
    if (written != 1) RaiseIfOvertaken(QStringLiteral("productbom"), id, kRecordChangedText);
    versionsGiven_ << qMakePair(query_->GetBookmark(), version + 1);
    return;
  }
  // Each new line draws the next key; when the insert writes no row the line stays at Id 0.
  const int newId = SharedRecordSet->NextKey(QStringLiteral("productbom"));
  const int inserted = Database->ExecSQL(
      QStringLiteral("insert into productbom(Id, ProductId, MaterialId, Qty, Notes, BomS01, BomS02, BomS03)"
                     "values(:Id,:ProductId,:MaterialId,:Qty,:Notes,:BomS01,:BomS02,:BomS03)"),
      TDBParameters{DBParam(QStringLiteral("Id"), newId), DBParam(QStringLiteral("ProductId"), productId)} + values);
  if (inserted != 1) return;
  query_->Edit();
  IdFld->SetAsInteger(newId);
  query_->Post();
  // The bookmark is kept so that withdrawKeys can reset the Id to 0 if the transaction fails
  // later.
  keysGiven << query_->GetBookmark();
}

void TProductBomSet::takeVersions() {
  // The stored lines now carry the versions their updates counted up to.
  for (const auto& [line, version] : versionsGiven_) {
    // A line no longer reachable by its bookmark is skipped.
    if (!query_->BookmarkValid(line)) continue;
    query_->GotoBookmark(line);
    query_->Edit();
    RowVerFld->SetAsInteger(version);
    query_->Post();
  }
  versionsGiven_.clear();
}

void TProductBomSet::withdrawKeys(const QList<TBookmark>& keysGiven) {
  // The keys were rolled back with the inserts: the lines are new again for the next pass.
  for (TBookmark b : keysGiven) {
    if (!query_->BookmarkValid(b)) continue;
    query_->GotoBookmark(b);
    query_->Edit();
    IdFld->SetAsInteger(0);
    query_->Post();
  }
}

bool TProductBomSet::SaveLines(int productId) {
  if (!query_->Active()) return false;
  FlushEdits();
  // Pending edits are posted, and the filter is lifted so that marked lines are visited too and
  // can be deleted.
  query_->CheckBrowseMode();
  TControlsOff quiet(query_);
  const TBookmark current = query_->GetBookmark();
  query_->SetFiltered(false);
  // The lines are visited by bookmark: giving a new line its key re-sorts it when the set is
  // sorted by Id, and walking with Next would then skip a line or visit one twice.
  QList<TBookmark> lines;
  for (query_->First(); !query_->Eof(); query_->Next()) lines << query_->GetBookmark();
  QList<TBookmark> keysGiven;
  // Versions left over from a failed pass must not be applied by this one.
  versionsGiven_.clear();
  bool saved = false;
  try {
    InTransaction([&] {
      for (TBookmark line : lines) {
        query_->GotoBookmark(line);
        saveLine(productId, keysGiven);
      }
    });
    saved = true;
    takeVersions();
  } catch (const ERowOvertaken& e) {
    // Another operator's lines are shown; the operator's changes would overwrite them unseen.
    ShowInfo(e);
    // The lines are read again here rather than having their keys withdrawn.
    Refresh();
  } catch (const EError& e) {
    withdrawKeys(keysGiven);
    ShowInfo(e);
  } catch (const EAbort&) {
    // A failed look-up has shown its message already.
    withdrawKeys(keysGiven);
  } catch (...) {
    // Any other exception also withdraws the keys and restores the filter before it goes on; the
    // other paths restore the filter after the try.
    withdrawKeys(keysGiven);
    showPresentLines();
    throw;
  }
  showPresentLines();
  // The line that was current becomes current again while its bookmark still holds.
  if (current >= 0 && query_->BookmarkValid(current)) query_->GotoBookmark(current);
  return saved;
}
