/*
 * Wraps the designer form of the batch update dialog. Callers fill the drop-down with AddItem,
 * then read ItemIndex, ItemField and Value after the run. OK accepts only when an item is chosen;
 * Cancel rejects. F1 opens help, and each show centres the dialog on the main window.
 */
#include "ui/grids/batchupdatefrm.h"

#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"
#include "ui_batchupdatefrm.h"

TBatchUpdateFrm::TBatchUpdateFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TBatchUpdateFrm>()) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  connect(ui->OkBtn1, &QPushButton::clicked, this, [this] { OkBtn1Click(); });
  connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
  InstallHelpKey(this, [this] { ShowHelp(); });
}

TBatchUpdateFrm::~TBatchUpdateFrm() = default;

void TBatchUpdateFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TBatchUpdateFrm::showEvent(QShowEvent* event) {
  CenterOn(this, MainWindow());
  QDialog::showEvent(event);
}

void TBatchUpdateFrm::AddItem(const QString& caption, const QString& fieldName) {
  ui->ComboBox1->addItem(caption, fieldName);
  // Resetting after every add leaves nothing chosen, so the user must pick a field: after three
  // adds the index is still -1.
  ui->ComboBox1->setCurrentIndex(-1);
}

QStringList TBatchUpdateFrm::Items() const {
  QStringList items;
  for (int i = 0; i < ui->ComboBox1->count(); ++i) items << ui->ComboBox1->itemText(i);
  return items;
}

int TBatchUpdateFrm::ItemIndex() const { return ui->ComboBox1->currentIndex(); }
void TBatchUpdateFrm::SetItemIndex(int index) { ui->ComboBox1->setCurrentIndex(index); }
// The field name is stored as the item's data; an index out of range gives an empty string.
QString TBatchUpdateFrm::ItemField(int index) const { return ui->ComboBox1->itemData(index).toString(); }
QString TBatchUpdateFrm::Value() const { return ui->Edit1->text(); }
void TBatchUpdateFrm::SetValue(const QString& value) { ui->Edit1->setText(value); }

void TBatchUpdateFrm::OkBtn1Click() {
  // Without a chosen field the dialog simply stays open.
  if (ItemIndex() >= 0) accept();
}
