/*
 * Receipt-type list with an Id and a 20-character name, opened at construction and ordered by Id.
 */
#include "documents/mintypeset.h"

TMintypeSet::TMintypeSet(QObject* parent) : TQuerySet(parent) {
  IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
  NameFld = AddField(TFieldType::WideString, QStringLiteral("Name"), QStringLiteral("类别"), true, 20);
  Open(QStringLiteral("select * from materialsintype order by Id"));
}
