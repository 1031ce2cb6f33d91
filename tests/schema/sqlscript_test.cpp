// Splitting the schema scripts into statements.
#include <gtest/gtest.h>

#include <QStringList>

#include "schema/schemainstaller.h"

namespace {

// One table row: the name is streamed into the failure message, the script is read as UTF-8, and
// statements is the exact list expected in order, each without its ending semicolon, comments or
// surrounding whitespace.
struct SplitCase {
  const char* name;
  const char* script;
  QStringList statements;
};

// A semicolon does not end a statement inside quoted text (doubled quotes included), a quoted
// identifier or a comment, inside a trigger's begin … end or a case … end within it, or inside a
// dollar quote, where $$ does not close a $body$ quote. Words such as backend and ending do not
// count as end, and a script of only whitespace, comments and bare semicolons gives no statements
// at all.
TEST(SqlScript, SplitsAtTheSemicolonsThatEndStatements) {
  const SplitCase cases[] = {
      {"plain", "create table a (x integer);\ninsert into a values (1);", {"create table a (x integer)", "insert into a values (1)"}},
      {"no final semicolon", "select 1;\nselect 2", {"select 1", "select 2"}},
      {"comments dropped", "-- first; not a statement\nselect 1; -- trailing;\n/* block; */ select 2;",
       {"select 1", "select 2"}},
      {"semicolon in text", "insert into a values ('x;y', 'it''s;');", {"insert into a values ('x;y', 'it''s;')"}},
      {"comment marker in text", "insert into a values ('--;');", {"insert into a values ('--;')"}},
      {"quoted identifier", "select \"a;b\" from t;", {"select \"a;b\" from t"}},
      {"trigger body",
       "create trigger t after insert on a when new.x = '' begin update a set x = null; select 1; end;\nselect 2;",
       {"create trigger t after insert on a when new.x = '' begin update a set x = null; select 1; end", "select 2"}},
      {"case inside trigger",
       "create trigger t after insert on a begin update a set x = case when x > 0 then 1 else 0 end; end; select 3;",
       {"create trigger t after insert on a begin update a set x = case when x > 0 then 1 else 0 end; end", "select 3"}},
      {"dollar-quoted body",
       "create function f() returns trigger language plpgsql as $$\nbegin\n  new.x = 1;\n  return new;\nend;\n$$;\nselect 4;",
       {"create function f() returns trigger language plpgsql as $$\nbegin\n  new.x = 1;\n  return new;\nend;\n$$",
        "select 4"}},
      {"tagged dollar quote", "select $body$ a; $$ b; $body$;", {"select $body$ a; $$ b; $body$"}},
      {"words containing keywords", "select backend, ending from t; select 5;", {"select backend, ending from t", "select 5"}},
      {"empty", " \n-- only a comment\n ;; ", {}},
  };
  // EXPECT rather than ASSERT, so every case is checked and each failure names its case.
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitSqlScript(QString::fromUtf8(c.script)), c.statements) << c.name;
}

}  // namespace
