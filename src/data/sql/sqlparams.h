#pragma once
// Named parameters in SQL texts. The program writes ":Name" placeholders; the drivers receive
// positional "?" markers, so that one name may occur several times and every driver behaves alike.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/sql/dbparam.h"

struct TPreparedSql {
  QString Sql;               // the text with "?" in place of every ":Name"
  QStringList Names;         // the placeholder names in text order (as written)
  QVariantList Values;       // the value for each placeholder, in text order
};

// Finds the ":Name" placeholders outside quotes, comments and "::" casts, and matches them with
// the given parameters (names ignore case). Raises EError when a given parameter does not occur
// in the text, or a placeholder has no value; nothing has run at that point.
TPreparedSql PrepareSql(const QString& sql, const TDBParameters& params);
