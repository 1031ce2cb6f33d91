#pragma once
// Creating a new database: the tables, views and triggers of the dialect the connection speaks
// (sqlite.sql or postgresql.sql), then the seed rows (seed.sql, the built-in operator "sa" and
// one ready report template per document kind).
// The program itself never creates tables; mochuan-initdb and the test fixtures call this.
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;

// Creates tables, views and seed rows in the database `db` is connected to, in one transaction.
// Errors raise EError (the database's message, a line break and the statement); nothing of a
// failed installation stays behind. `beforeCommit` runs last inside the transaction, when every
// table, seed row and header stamp is written: tests raise there to prove a late failure undoes
// all of it.
void InstallSchema(TDatabase& db, const std::function<void()>& beforeCommit = {});

// True when the connected database already holds our schema (it has the table "operator").
bool SchemaInstalled(TDatabase& db);

// Drops every table, view and function InstallSchema creates, in one transaction; objects that
// do not exist are skipped. Used to rebuild a PostgreSQL database in place.
void DropSchema(TDatabase& db);

// Splits an SQL script into its statements at the semicolons that end them. Comments are
// dropped; semicolons inside quotes, $$-quoted bodies and BEGIN ... END blocks (trigger bodies)
// do not end a statement. The scripts contain no transaction statements of their own.
QStringList SplitSqlScript(const QString& script);

// Runs one statement as it is (no parameters); raises EError like TDatabase::Execute.
void ExecRawSql(TDatabase& db, const QString& sql);
