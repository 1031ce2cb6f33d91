/*
 * Record set listing the Id and Title of the report rows of one group, ordered by title; the
 * constructor declares the two fields that OpenGroup's query fills.
 */
#include "reports/repset.h"

TRepSet::TRepSet(QObject* parent) : TRecordSet(parent) {
  IdField = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
  TitleField = AddField(TFieldType::WideString, QStringLiteral("Title"), QStringLiteral("标题"), true, 100);
}

void TRepSet::OpenGroup(int groupId) {
  Open(QStringLiteral("select Id,Title from report where GrpId=:GroupId order by Title"),
       {DBParam(QStringLiteral("GroupId"), groupId)});
}
