#pragma once
// A small working copy for the export and dialog tests: Chinese text, a comma, a quote, a line
// break, a null, a date with and without time, floats, and a character GBK cannot hold.
//
//  Code  Name (编号/名称)    Price  Made                 Note
//  A1    螺钉,M6             1.5    2005-03-01           他说"好"
//  B2    (null)              0.25   (null)               第一行\r\n第二行
//  C3    笑😀                100    2024-12-31 08:30     <b>&amp;
#include <QDateTime>
#include <QTextCodec>

#include "data/workcopy/dataset.h"

inline void FillExportFixture(TDataSet& ds) {
  ds.AddField(TFieldType::String, "Code", QStringLiteral("编码"), true, 10);
  ds.AddField(TFieldType::WideString, "Name", QStringLiteral("名称"), true, 30);
  ds.AddField(TFieldType::Float, "Price", QStringLiteral("单价"));
  ds.AddField(TFieldType::DateTime, "Made", QStringLiteral("日期"));
  ds.AddField(TFieldType::Memo, "Note", QStringLiteral("备注"));
  ds.CreateDataSet();
  const auto add = [&](const char* code, const QVariant& name, double price, const QVariant& made, const QString& note) {
    ds.Append();
    ds.FieldByName("Code")->SetValue(QString::fromUtf8(code));
    ds.FieldByName("Name")->SetValue(name);
    ds.FieldByName("Price")->SetValue(price);
    ds.FieldByName("Made")->SetValue(made);
    ds.FieldByName("Note")->SetValue(note);
    ds.Post();
  };
  add("A1", QStringLiteral("螺钉,M6"), 1.5, QDateTime(QDate(2005, 3, 1), QTime(0, 0)), QStringLiteral("他说\"好\""));
  add("B2", QVariant(), 0.25, QVariant(), QStringLiteral("第一行\r\n第二行"));
  add("C3", QStringLiteral("笑\U0001F600"), 100, QDateTime(QDate(2024, 12, 31), QTime(8, 30)), QStringLiteral("<b>&amp;"));
  ds.First();
}

inline QByteArray Gbk(const QString& text) { return QTextCodec::codecForName("GBK")->fromUnicode(text); }
