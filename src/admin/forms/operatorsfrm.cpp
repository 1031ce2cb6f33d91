/*
 * Runs the operators window: a list of login names filled from a TOperatorSet, whose add,
 * properties and delete buttons open one shared TOperatorEditorFrm and pass its entries to the
 * set. Each change goes to the database through the set first, and the list widget changes only
 * after that call returns. Items carry their login name under Qt::UserRole, and the handlers find
 * the operator through it.
 */
#include "admin/forms/operatorsfrm.h"

#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "admin/forms/operatoreditorfrm.h"
#include "admin/operator.h"
#include "admin/rights.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui_operatorsfrm.h"

namespace {

// The picture of an operator in the list: a head and shoulders.
QIcon operatorIcon() {
  // Painted on a transparent 32 by 32 pixmap; addItem keeps the result in a static, so this runs
  // once per process.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x2c, 0x4f, 0x7c), 1.2));
  p.setBrush(QColor(0x6f, 0x9c, 0xd6));
  QPainterPath shoulders;
  shoulders.moveTo(4, 31);
  shoulders.cubicTo(4, 19, 28, 19, 28, 31);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
  p.setBrush(QColor(0xf3, 0xd2, 0xa8));
  p.drawEllipse(QRectF(9.5, 3, 13, 14));
  return QIcon(pixmap);
}

}  // namespace

TOperatorsFrm::TOperatorsFrm(QWidget* parent)
    : TAInfoDlgFrm(parent), ui(std::make_unique<Ui::TOperatorsFrm>()) {
  setObjectName(QStringLiteral("OperatorsFrm"));
  setWindowTitle(QStringLiteral("操作员及权限"));
  ui->setupUi(ContentArea());
  // The set opens its list in its own constructor, so FormCreate can read the rows at once.
  editor_ = new TOperatorEditorFrm(this);
  operators_ = new TOperatorSet(this);
  connect(ui->Button2, &QPushButton::clicked, this, Cmd([this] { Button2Click(); }));
  connect(ui->btnProp1, &QPushButton::clicked, this, Cmd([this] { btnProp1Click(); }));
  connect(ui->btnDelete1, &QPushButton::clicked, this, Cmd([this] { btnDelete1Click(); }));
  connect(ui->ListView1, &QListWidget::itemSelectionChanged, this, [this] { ListView1SelectItem(); });
  connect(ui->ListView1, &QListWidget::itemDoubleClicked, this, Cmd([this] { btnProp1Click(); }));
  FormCreate();
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::FormCreate() {
  TDataSet* ds = operators_->DataSet();
  for (int row = 0; row < ds->RecordCount(); ++row)
    addItem(ds->ValueAt(row, operators_->LoginIdFld()->Index()).toString());
  // The business rights first, then the administrative ones, as the editor lists them.
  for (const TRight& r : BusinessRights()) editor_->AddRight(r.Caption, r.Number);
  for (const TRight& r : AdminRights()) editor_->AddRight(r.Caption, r.Number);
}

QListWidgetItem* TOperatorsFrm::addItem(const QString& loginId) {
  static const QIcon icon = operatorIcon();
  auto* item = new QListWidgetItem(icon, loginId, ui->ListView1);
  item->setData(Qt::UserRole, loginId);
  item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return item;
}

QString TOperatorsFrm::selectedLoginId() const {
  const QList<QListWidgetItem*> selected = ui->ListView1->selectedItems();
  // Only the first selected item counts; no selection yields a null string, which the handlers
  // treat as nothing to do.
  return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

void TOperatorsFrm::ListView1SelectItem() {
  const bool any = !ui->ListView1->selectedItems().isEmpty();
  ui->btnProp1->setEnabled(any);
  ui->btnDelete1->setEnabled(any);
}

void TOperatorsFrm::Button2Click() {
  editor_->Clear();
  for (;;) {
    // Cancelling leaves without a change; the editor is cleared only before the loop, not on each
    // pass.
    if (RunModal(editor_) != QDialog::Accepted) return;
    try {
      operators_->Insert(editor_->LoginId(), editor_->Password(), editor_->Rights(), editor_->Note(),
                         editor_->Contact(), editor_->Name());
    } catch (const EError& e) {
      ShowInfo(e);  // a taken login name, for example; the entries stay for a correction
      continue;
    }
    // Reached only after Insert returned, so a refused entry never adds a list item.
    ui->ListView1->setCurrentItem(addItem(editor_->LoginId()));
    return;
  }
}

void TOperatorsFrm::btnProp1Click() {
  const QString loginId = selectedLoginId();
  // LocateLoginId also moves the set to the operator's row, and the field reads below come from
  // that row.
  if (loginId.isEmpty() || !operators_->LocateLoginId(loginId)) return;
  editor_->Clear();
  editor_->SetLoginId(operators_->LoginIdFld()->AsString());
  editor_->SetName(operators_->NameFld()->AsString());
  editor_->SetContact(operators_->ContactFld()->AsString());
  editor_->SetNote(operators_->NoteFld()->AsString());
  // No password goes into the editor: the set holds none, and an empty password in Update keeps
  // the stored hash.
  editor_->SetRights(operators_->RightsFld()->AsString());
  for (;;) {
    if (RunModal(editor_) != QDialog::Accepted) return;
    try {
      // The selected login name, not the editor's, picks the row to change.
      operators_->Update(loginId, editor_->Password(), editor_->Rights(), editor_->Note(), editor_->Contact(),
                         editor_->Name());
      return;
    } catch (const EError& e) {
      ShowInfo(e);
    }
  }
}

void TOperatorsFrm::btnDelete1Click() {
  const QString loginId = selectedLoginId();
  if (loginId.isEmpty() || !operators_->LocateLoginId(loginId)) return;
  if (!ConfirmDelete(loginId)) return;
  operators_->Delete(loginId);
  const QList<QListWidgetItem*> selected = ui->ListView1->selectedItems();
  // The database row and the held row are gone before the list item is removed.
  if (!selected.isEmpty()) delete selected.first();
}

void ShowOperators() {
  // A refused right aborts here, so the window is never built.
  CheckRight(Right::Operators, true);
  TOperatorsFrm window(MainWindow());
  RunModal(&window);
}
