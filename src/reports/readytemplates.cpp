#include "reports/readytemplates.h"

#include <QFile>

#include "data/errors.h"
#include "data/sql/database.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this file-level helper calls it before
// each resource read.
static void initReportsResource() { Q_INIT_RESOURCE(reports); }

namespace {

QByteArray resource(const QString& name) {
  initReportsResource();
  QFile file(QStringLiteral(":/reports/templates/") + name);
  // A missing resource throws EError naming the file.
  if (!file.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("缺少报表样式 %1").arg(name));
  return file.readAll();
}

}  // namespace

QList<TReadyTemplate> ReadyTemplates() {
  return {{2, QStringLiteral("原料入库单"), resource(QStringLiteral("materialsin.mrt"))},
          {3, QStringLiteral("领料单"), resource(QStringLiteral("materialsout.mrt"))},
          {4, QStringLiteral("成品入库单"), resource(QStringLiteral("productsin.mrt"))}};
}

// Builds the full list, reading every resource, and returns a default template with GroupId 0 when
// no group matches.
TReadyTemplate ReadyTemplateOf(int groupId) {
  for (const TReadyTemplate& t : ReadyTemplates())
    if (t.GroupId == groupId) return t;
  return {};
}

void InstallReadyTemplates(TDatabase& db) {
  // Ids count from 1 in list order, whatever the group, so group 2 gets Id 1 and group 4 gets Id
  // 3.
  int id = 0;
  for (const TReadyTemplate& t : ReadyTemplates())
    db.Execute(QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GrpId,:Title,:Fr3File)"),
               {DBParam(QStringLiteral("Id"), ++id), DBParam(QStringLiteral("GrpId"), t.GroupId),
                DBParam(QStringLiteral("Title"), t.Title)},
               {DBBlobParam(QStringLiteral("Fr3File"), t.Bytes)});
}
