#pragma once
// Connection strings of our own ("Provider=PostgreSQL;Data Source=...;...") from the libpq
// form administrators type on a command line ("host=... port=... dbname=... user=...").
#include <QList>
#include <QPair>
#include <QString>

// The keyword=value pairs; values may be single-quoted, with \' and \\ inside quotes. A
// malformed text raises EError naming the place.
QList<QPair<QString, QString>> ParseConninfo(const QString& text);
// Our connection string; `describe` (may be null) receives "PostgreSQL database D on H:P".
// Keywords: host, port, dbname (required), user, password; others raise EError.
QString PostgresConnectionString(const QString& conninfo, QString* describe);
