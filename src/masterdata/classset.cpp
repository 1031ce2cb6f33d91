#include "masterdata/classset.h"

#include "data/sql/database.h"
#include "data/sql/dbrefusal.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"

namespace {
constexpr int kCodeSize = 50;
constexpr int kMaxSuffix = 99;  // two digits per level: at most 100 subclasses (00..99)
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

TClassSet::TClassSet(const QString& tableName, QObject* parent) : TQuerySet(parent), table_(tableName) {
  CodeFld = AddField(TFieldType::WideString, QStringLiteral("Code"), QStringLiteral("编码"), true, kCodeSize);
  NameFld = AddField(TFieldType::WideString, QStringLiteral("Name"), QStringLiteral("分类名称"), true, 50);
  NoteFld = AddField(TFieldType::WideString, QStringLiteral("Note"), QStringLiteral("备注"), true, 50);
  FatherIdxFld = AddField(TFieldType::Integer, QStringLiteral("FatherIdx"), QStringLiteral("父节点位置"), true);
  FatherIdxFld->SetReadOnly(true);
}

// The table name is ours, never the user's; "%1" stands for it in the statements below.
QString TClassSet::sql(const char* text) const { return QString::fromLatin1(text).arg(table_); }

void TClassSet::OpenAll() {
  // The parent of a class is its code without the last two characters; counting the codes at or
  // before it gives its position. A top-level class has the empty parent, before every code.
  Open(sql("select a.Code,a.Name,a.Note,"
           "(select count(b.Code) from %1 b where b.Code<=substr(a.Code,1,length(a.Code)-2)) as FatherIdx "
           "from %1 a order by a.Code"));
}

QString TClassSet::NextCode() const {
  SharedRecordSet->Open(sql("select Code from %1 where Code like :Father order by Code desc"),
                        {DBParam(QStringLiteral("Father"), ParentCode + QStringLiteral("__"))});
  const QString last = SharedRecordSet->Value0().toString();
  SharedRecordSet->DataSet()->Close();
  int next = 0;
  if (!last.isEmpty()) {
    const QString tail = last.right(2);
    if (tail.size() != 2 || !isAsciiDigit(tail[0]) || !isAsciiDigit(tail[1]))
      throw EError(QStringLiteral("类别编码“%1”含有数字以外的字符,无法为其后的类别分配编码.\r\n请在数据库中更正该编码.")
                       .arg(last));
    if (tail.toInt() >= kMaxSuffix)
      throw EError(ParentCode.isEmpty()
                       ? QStringLiteral("顶级类别已有100个,不能再添加.")
                       : QStringLiteral("类别“%1”下已有100个子类,不能再添加.").arg(ParentCode));
    next = tail.toInt() + 1;
  }
  const QString code = ParentCode + QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
  if (code.length() > kCodeSize) throw EError(QStringLiteral("类别层次太深,不能再添加子类."));
  return code;
}

void TClassSet::checkName() const {
  // The local record refuses an empty name only after the row is written; check it first so no
  // nameless class reaches the database.
  if (NameFld->AsString().trimmed().isEmpty()) throw EInputError(QStringLiteral("分类名称不能为空."));
}

void TClassSet::writeCurrent() {
  checkName();
  QString code = CodeFld->AsString();
  const bool isNew = code.isEmpty();
  // A new code is held until the insert commits.
  InOpenTransaction([&] {
    if (isNew) {
      Database->LockKeys(table_);
      code = NextCode();
    }
    const TDBParameters params{DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Name"), NameFld->Value()),
                               DBParam(QStringLiteral("Note"), NoteFld->Value())};
    ExplainRefusals(*query_, [&] {
      Database->Execute(isNew ? sql("insert into %1(Code,Name,Note)values(:Code,:Name,:Note)")
                              : sql("update %1 set Name=:Name,Note=:Note where Code=:Code"),
                        params);
    });
  });
  CodeFld->SetAsString(code);
  query_->Post();
}

void TClassSet::SaveClass() {
  const TDataSetState state = query_->State();
  if (state != TDataSetState::Insert && state != TDataSetState::Edit) return;
  try {
    writeCurrent();
  } catch (...) {
    query_->Cancel();
    throw;
  }
}

bool TClassSet::DeleteSubtree() {
  const QString code = CodeFld->AsString();
  // "like '%'" would take every class with it.
  if (code.isEmpty()) throw EError(QStringLiteral("类别编码为空,不能删除."));
  if (!ConfirmDelete(NameFld->AsString())) return false;
  Database->Execute(sql("delete from %1 where Code like :Code"), {DBParam(QStringLiteral("Code"), code + QLatin1Char('%'))});
  query_->Delete();
  return true;
}
