/*
 * Lists the rights the operator editor offers and converts between numbers and the comma-enclosed
 * Rights text.
 */
#include "admin/rights.h"

const QList<TRight>& BusinessRights() {
  // Built once on first call; the order here, not the numbers, is the order the editor shows,
  // which is why SeePrices (15) sits after MaterialEdit (3).
  static const QList<TRight> rights = {
      {Right::MaterialClasses, QStringLiteral("物料分类")}, {Right::MaterialAdd, QStringLiteral("物料添加")},
      {Right::MaterialEdit, QStringLiteral("物料修改")},    {Right::SeePrices, QStringLiteral("物料价格查看")},
      {Right::ProductClasses, QStringLiteral("产品分类")},  {Right::ProductAdd, QStringLiteral("产品添加")},
      {Right::ProductEdit, QStringLiteral("产品修改")},     {Right::BomExport, QStringLiteral("BOM导出")},
      {Right::OrderAdd, QStringLiteral("投产添加")},        {Right::OrderEdit, QStringLiteral("投产修改")},
      {Right::MaterialReceipt, QStringLiteral("原料入库")}, {Right::MaterialIssue, QStringLiteral("领料出库")},
      {Right::ProductReceipt, QStringLiteral("产品入库")},  {Right::ClearData, QStringLiteral("清除数据")},
      {Right::Options, QStringLiteral("选项")},
  };
  return rights;
}

const QList<TRight>& AdminRights() {
  static const QList<TRight> rights = {
      {Right::CompanyProfile, QStringLiteral("公司信息设置")}, {Right::Operators, QStringLiteral("操作员及权限管理")},
      {Right::Print, QStringLiteral("打印")},                  {Right::PrintDesign, QStringLiteral("打印设计")},
      {Right::Export, QStringLiteral("数据导出")},             {Right::PickColumns, QStringLiteral("列选择")},
      {Right::SaveLayout, QStringLiteral("列样式保存")},       {Right::Backup, QStringLiteral("备份设置")},
      {Right::ToolsMenu, QStringLiteral("工具菜单设置")},
  };
  return rights;
}

bool RightsContain(const QString& rights, int n) {
  // For rights ",1,,15," and n=15 the search text ",15," matches, while n=5 looks for ",5," and
  // fails; an empty text grants nothing.
  return rights.contains(QLatin1Char(',') + QString::number(n) + QLatin1Char(','));
}

QString RightsText(const QList<int>& numbers) {
  QString text;
  // Every number gets its own pair of commas, so {1, 15} gives ",1,,15," and an empty list gives
  // an empty text.
  for (int n : numbers) text += QLatin1Char(',') + QString::number(n) + QLatin1Char(',');
  return text;
}
