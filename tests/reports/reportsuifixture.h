#pragma once
// Window tests of printing: a fresh database with the ready templates, the documents core's
// helpers, a scripted modal runner, and PDF reading through poppler's pdftotext.
#include <QDialog>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "admin/company.h"
#include "data/programdir.h"
#include "documents/documentsfixture.h"
#include "testsupport/modalscript.h"
#include "testsupport/qtprint.h"
#include "testsupport/shots.h"

class ReportsUiTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
    Company->CompanyName = QStringLiteral("东川示范机电有限公司");
    Company->Address = QStringLiteral("浙江省台州市东川路88号");
    Company->Tel = QStringLiteral("0576-86000001");
  }
  void TearDown() override {
    SetProgramPathForTests(QString());
    DocumentsDbTest::TearDown();
  }

  // A saved document as the window shows it after loading (lines with their items' columns).
  static void reload(TBill& bill) {
    const int id = bill.Master()->CurrentId();
    bill.Master()->OpenById(id);
    bill.Details()->OpenByMaster(id);
  }

  template <typename W>
  static W* child(QWidget* parent, const char* name) {
    return ChildNamed<W>(parent, name);
  }
  static QStringList listed(QDialog* chooser) {
    QStringList out;
    auto* list = child<QListWidget>(chooser, "ListBox1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  static void select(QDialog* chooser, const QString& title) {
    auto* list = child<QListWidget>(chooser, "ListBox1");
    const auto found = list->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << title.toStdString();
    list->setCurrentItem(found.first());
  }
  static void press(QDialog* chooser, const char* button) { child<QPushButton>(chooser, button)->click(); }

  // The text of a PDF as pdftotext reads it (pages end with a form feed); empty without the tool.
  static QString pdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static bool havePdfTools() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
  // With MOCHUAN_SHOTS_DIR set, the PDF's pages as <name>-<n>.png for a look.
  static void keepPdfShots(const QString& pdf, const QString& name) {
    const QString shots = qEnvironmentVariable("MOCHUAN_SHOTS_DIR");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (shots.isEmpty() || tool.isEmpty()) return;
    QDir().mkpath(shots);
    QProcess::execute(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf, QDir(shots).filePath(name)});
  }
  static void shot(QWidget* window, const QString& name) {
    if (qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty()) return;
    window->show();
    KeepShot(window, name);
  }
};
