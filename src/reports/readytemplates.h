#pragma once
// The templates delivered with the program, one per report group: new databases get them, and
// the chooser's "新建" can start a template from the one of its group.
#include <QByteArray>
#include <QList>
#include <QString>

class TDatabase;

struct TReadyTemplate {
  int GroupId = 0;
  QString Title;
  QByteArray Bytes;  // as stored in report.Fr3File
};

QList<TReadyTemplate> ReadyTemplates();
// The group's ready template; GroupId 0 when the group has none.
TReadyTemplate ReadyTemplateOf(int groupId);
// Inserts the ready templates into an empty report table (Ids 1, 2, ...), inside the caller's
// transaction.
void InstallReadyTemplates(TDatabase& db);
