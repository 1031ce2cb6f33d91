/*
 * The runner keeps its variables as "Name=Value" strings, its data sets by name, and one current
 * template with the report row it came from as Tag. LoadTemplate fills the template and Tag from
 * table report, then Preview and Design hand them to the viewer. The designer callbacks replace
 * the template from a file, store it into Tag's row, or write it to a file.
 */
#include "reports/rep.h"

#include <QFile>
#include <QSaveFile>

#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/recordset.h"

TRep::TRep() = default;
TRep::~TRep() { ClearDataSets(); }

void TRep::SetVariable(const QString& name, const QString& value) {
  if (name.isEmpty()) return;
  // For example, SetVariable("u_Tel", "") stores "u_Tel= ". Setting the same name again replaces
  // that entry in place, so the first-set order is kept.
  const QString entry = name + u'=' + (value.isEmpty() ? QStringLiteral(" ") : value);
  for (QString& v : variables_)
    if (v.startsWith(name + u'=')) {
      v = entry;
      return;
    }
  variables_ << entry;
}

// Returns everything after the first "Name=", so a variable set empty reads back as one space.
bool TRep::GetValue(const QString& name, QString& value) const {
  for (const QString& v : variables_)
    if (v.startsWith(name + u'=')) {
      value = v.mid(name.size() + 1);
      return true;
    }
  return false;
}

void TRep::AddDataSet(const QString& name, const TDataSet* dataSet) { dataSets_.append({name, dataSet}); }

void TRep::AddDataSets(const QList<const TDataSet*>& dataSets) {
  // For example, a header set and a lines set become d0 and d1.
  for (int i = 0; i < dataSets.size(); ++i) AddDataSet(QStringLiteral("d%1").arg(i), dataSets[i]);
}

void TRep::ClearDataSets() { dataSets_.clear(); }

void TRep::LoadTemplate(int id) {
  // The template is reset first, so a missing row or an empty Fr3File leaves it empty. Tag is set
  // to the id either way, so DesignerSave can still write that row.
  template_ = TReportTemplate();
  SharedRecordSet->Open(QStringLiteral("select * from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
  QByteArray bytes;
  if (!SharedRecordSet->DataSet()->IsEmpty()) bytes = SharedRecordSet->DataSet()->FieldByName(QStringLiteral("Fr3File"))->AsBytes();
  SharedRecordSet->DataSet()->Close();
  if (!bytes.isEmpty()) template_ = TReportTemplate::FromBytes(bytes);
  tag_ = id;
}

int TRep::AddTemplate(const QString& title, int groupId) {
  // The new row gets Id, group and title but no Fr3File, so loading it gives an empty template
  // until the designer saves.
  const int id = SharedRecordSet->NextId(QStringLiteral("select max(Id) from report"));
  Database->Execute(QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
                    {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("GroupId"), groupId),
                     DBParam(QStringLiteral("Title"), title)});
  return id;
}

void TRep::DeleteTemplate(int id) {
  Database->Execute(QStringLiteral("delete from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
}

void TRep::RenameTemplate(int id, const QString& title) {
  Database->Execute(QStringLiteral("update report set Title=:Title where Id=:Id"),
                    {DBParam(QStringLiteral("Title"), title), DBParam(QStringLiteral("Id"), id)});
}

TReportData TRep::Data() const {
  TReportData data;
  data.DataSets = dataSets_;
  data.Values = [this](const QString& name, QString& value) { return GetValue(name, value); };
  return data;
}

// The prepared report copies the template, but its data's value callback calls back into this
// runner, so the runner must outlive the prepared report.
std::unique_ptr<TPreparedReport> TRep::Prepare() const { return std::make_unique<TPreparedReport>(template_, Data()); }

void TRep::Preview(int id) {
  LoadTemplate(id);
  const auto report = Prepare();
  // The prepared report lives only for the viewer call; without a viewer it is prepared and
  // dropped.
  if (viewer_) viewer_->ShowPreview(*this, *report);
}

void TRep::Design(int id) {
  LoadTemplate(id);
  if (viewer_) viewer_->ShowDesigner(*this);
}

bool TRep::DesignerOpen() {
  const QString file = CurrentPrompter().OpenFileName(QStringLiteral("打开"), QString(), TemplateFileFilter());
  // A cancelled dialog returns false and leaves the template and Tag unchanged.
  if (file.isEmpty()) return false;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("无法打开文件 %1.").arg(file));
  template_ = TReportTemplate::FromBytes(f.readAll());
  return true;
}

bool TRep::DesignerSave() {
  const QByteArray bytes = template_.ToBytes();
  SharedRecordSet->Open(QStringLiteral("select 1 from report where Id=:Id"), {DBParam(QStringLiteral("Id"), tag_)});
  // Checks whether the row still exists, because a missing row is inserted anew holding only the
  // Id and the content.
  const bool exists = !SharedRecordSet->DataSet()->IsEmpty();
  SharedRecordSet->DataSet()->Close();
  const QString sql = exists ? QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id")
                             : QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)");
  Database->Execute(sql, {DBParam(QStringLiteral("Id"), tag_)}, {DBBlobParam(QStringLiteral("Fr3File"), bytes)});
  return true;
}

bool TRep::DesignerSaveAs() {
  const QString file = CurrentPrompter().SaveFileName(QStringLiteral("另存为"), QString(), TemplateFileFilter(),
                                                      QLatin1String(kTemplateSuffix));
  // A cancelled save-as still reports success.
  if (file.isEmpty()) return true;
  QSaveFile f(file);
  // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as it
  // was.
  if (!f.open(QIODevice::WriteOnly) || f.write(template_.ToBytes()) < 0 || !f.commit())
    throw EError(QStringLiteral("无法写入文件 %1.").arg(file));
  return true;
}
