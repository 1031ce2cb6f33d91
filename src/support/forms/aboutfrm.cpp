/*
 * The about dialog fills its labels from the product info, the maker info, the program folder and
 * the current database. It makes three of them links that open through the desktop, and wires OK,
 * the company button and F1. ShowAbout runs it modally as a stack object.
 */
#include "support/forms/aboutfrm.h"

#include <QDir>
#include <QUrl>

#include "admin/forms/companyinfofrm.h"
#include "data/sql/database.h"
#include "data/programdir.h"
#include "support/forms/helpactions.h"
#include "ui/base/desktopopen.h"
#include "support/makerinfo.h"
#include "support/productinfo.h"
#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/runmodal.h"
#include "ui/base/uiresources.h"
#include "ui/base/windowplacement.h"
#include "ui_aboutfrm.h"

namespace {

// An underlined value that opens `target` when clicked; the label shows the hand cursor over it.
void setLink(QLabel* label, const QString& target, const QString& text) {
  label->setTextFormat(Qt::RichText);
  // The label does not open links itself; linkActivated is connected in the constructor and routed
  // through openLink. Target and text are HTML-escaped, so a path holding & or < shows literally
  // and does not break the anchor.
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped()));
}

void setPlain(QLabel* label, const QString& text) {
  // Plain text format keeps product strings from being read as HTML.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
}

}  // namespace

TaboutFrm::TaboutFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TaboutFrm>()) {
  InitUiResources();
  ui->setupUi(this);
  setObjectName(QStringLiteral("aboutFrm"));
  UseCloseButtonOnly(this);
  ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/mochuan.png")));

  const TProductInfo& product = ProductInfo();
  setPlain(ui->lblProductName1, product.Name);
  setPlain(ui->lblVersion1, product.Edition + QLatin1Char(' ') + product.Build);
  setPlain(ui->lblCode1, product.Code);
  setLink(ui->lblWebSite1, MakerWebSite(), MakerWebSite());
  setLink(ui->lblSupport1, QStringLiteral("mailto:") + MakerSupportEmail(), MakerSupportEmail());
  // The target is the folder as a file URL, while the shown text uses the platform's separators.
  setLink(ui->lblPath1, QUrl::fromLocalFile(ProgramDir()).toString(), QDir::toNativeSeparators(ProgramDir()));
  // The data source label is empty when Database is null, and it stays selectable text rather than
  // a link.
  setPlain(ui->lblDataSource1, Database ? Database->DataSource() : QString());
  ui->lblDataSource1->setTextInteractionFlags(Qt::TextSelectableByMouse);

  for (QLabel* link : {ui->lblWebSite1, ui->lblSupport1, ui->lblPath1})
    connect(link, &QLabel::linkActivated, this, [this](const QString& target) { RunCommand([&] { openLink(target); }); });
  connect(ui->btnOk1, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->Button1, &QPushButton::clicked, this, Cmd([this] { Button1Click(); }));
  InstallHelpKey(this, [this] { ShowHelp(); });
}

TaboutFrm::~TaboutFrm() = default;

void TaboutFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TaboutFrm::showEvent(QShowEvent* event) {
  // The dialog is centred on every show, before the base class shows it.
  CenterOn(this, MainWindow());
  QDialog::showEvent(event);
}

void TaboutFrm::Button1Click() { EditCompany(true); }

void TaboutFrm::openLink(const QString& link) { OpenWithDesktop(QUrl(link)); }

void ShowAbout() {
  // The dialog lives on the stack with the main window as parent and is destroyed when RunModal
  // returns.
  TaboutFrm frm(MainWindow());
  RunModal(&frm);
}
