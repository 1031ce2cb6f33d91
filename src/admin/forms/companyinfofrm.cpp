#include "admin/forms/companyinfofrm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "admin/adminobjects.h"
#include "admin/company.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui_companyinfofrm.h"

TCompanyInfoFrm::TCompanyInfoFrm(QWidget* parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TCompanyInfoFrm>()) {
  setObjectName(QStringLiteral("CompanyInfoFrm"));
  setWindowTitle(QStringLiteral("公司信息"));
  ui->setupUi(ContentArea());
}

TCompanyInfoFrm::~TCompanyInfoFrm() = default;

void TCompanyInfoFrm::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  OkBtn()->setEnabled(!readOnly);
}

void TCompanyInfoFrm::LoadFrom(const TCompany& company) {
  ui->EdtCompany1->setText(company.CompanyName);
  ui->EdtLawMan1->setText(company.Manager);
  ui->EdtTel1->setText(company.Tel);
  ui->EdtFax1->setText(company.Fax);
  ui->EdtAddress1->setText(company.Address);
  ui->edtZip1->setText(company.Zip);
  ui->MemIntrol1->setPlainText(company.Profile);
}

void TCompanyInfoFrm::SaveTo(TCompany& company) const {
  company.CompanyName = ui->EdtCompany1->text();
  company.Manager = ui->EdtLawMan1->text();
  company.Tel = ui->EdtTel1->text();
  company.Fax = ui->EdtFax1->text();
  company.Address = ui->EdtAddress1->text();
  company.Zip = ui->edtZip1->text();
  company.Profile = ui->MemIntrol1->toPlainText();
}

// The disabled OK button is the read-only mode; this keeps Enter and any other way to accept out.
bool TCompanyInfoFrm::CloseQuery() { return !readOnly_; }

void EditCompany(bool readOnly) {
  InitAdminObjects();
  TCompanyInfoFrm dialog(MainWindow());
  dialog.SetReadOnly(readOnly);
  dialog.LoadFrom(*Company);
  for (;;) {
    if (RunModal(&dialog) != QDialog::Accepted) return;
    const TCompany before = *Company;
    dialog.SaveTo(*Company);
    try {
      Company->Save();
      return;
    } catch (const EError& e) {
      ShowInfo(e.Message());
      // Company keeps what the database holds (the entries stay in the dialog). Without a stored
      // row Load changes nothing, so start from the profile as it was.
      *Company = before;
      Company->Load();
    }
  }
}
