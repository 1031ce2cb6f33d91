/*
 * Builds filter conditions in a dialog and applies them to a TDataSet, either as its filter (OK)
 * or as a locate search that moves the current record. Picking a field creates a value editor for
 * that field's kind and fills the operator list. Add appends a condition to conditions_, which the
 * list box, bracket and relation groups then edit and SumExpresses redraws. InitFrm must run
 * before use, since it fills the field list and chooses the filter or locate layout. A search
 * applies the filter text only for the duration of a TFilterProbe, collects the matching
 * bookmarks, then walks the unfiltered rows for one of them.
 */
#include "ui/grids/filterfrm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"
#include "ui_filterfrm.h"

namespace {

// Ids of the direction radio buttons, in the order they are added to directions_;
// BeginFindBtnClick asks for FirstMatch.
enum Direction { Forward = 0, Backward = 1, FirstMatch = 2, LastMatch = 3 };

// Indexed by radio button id: the bracket and relation buttons are added in this same order, so
// kBrackets[id] and indexIn map between ids and values.
const TFilterBracket kBrackets[] = {TFilterBracket::Open, TFilterBracket::Close, TFilterBracket::None};
const TFilterRelation kRelations[] = {TFilterRelation::And, TFilterRelation::Or, TFilterRelation::None};

QButtonGroup* groupOf(QWidget* owner, const QList<QRadioButton*>& buttons) {
  auto* group = new QButtonGroup(owner);
  // Button ids are list positions starting at 0.
  for (int i = 0; i < buttons.size(); ++i) group->addButton(buttons[i], i);
  return group;
}

template <typename T, size_t N>
int indexIn(const T (&values)[N], T value) {
  // Linear search; returns -1 when the value is absent.
  for (size_t i = 0; i < N; ++i)
    if (values[i] == value) return int(i);
  return -1;
}

void showNotFound(const QString& text) {
  CurrentPrompter().Message(Prompter::Icon::Information, QStringLiteral("提示"), text, Prompter::Ok);
}

// Searching switches filtering on and off again on the dataset; bound controls wait meanwhile
// and the current record is kept.
class TFilterProbe {
public:
  // Takes the bookmark before anything changes, and keeps bound controls disabled for the probe's
  // lifetime.
  explicit TFilterProbe(TDataSet& ds) : ds_(ds), current_(ds.GetBookmark()) { ds_.DisableControls(); }
  ~TFilterProbe() {
    // Filtering is switched off on the way out, also when the search threw an exception.
    if (ds_.Filtered()) ds_.SetFiltered(false);
    // The old record is restored only if its bookmark is non-negative and still valid.
    if (current_ >= 0 && ds_.BookmarkValid(current_)) ds_.GotoBookmark(current_);
    ds_.EnableControls();
  }
  // Not copyable, since each copy would restore the record and enable controls again.
  TFilterProbe(const TFilterProbe&) = delete;
  TFilterProbe& operator=(const TFilterProbe&) = delete;

private:
  TDataSet& ds_;
  TBookmark current_;
};

}  // namespace

TFilterFrm::TFilterFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFilterFrm>()) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  brackets_ = groupOf(this, {ui->rbBracketOpen, ui->rbBracketClose, ui->rbBracketNone});
  relations_ = groupOf(this, {ui->rbAnd, ui->rbOr, ui->rbNoRelation});
  directions_ = groupOf(this, {ui->rbForward, ui->rbBackward, ui->rbFirst, ui->rbLast});

  connect(ui->FldComboBox, &QComboBox::currentIndexChanged, this, Cmd([this] { FldComboBoxChange(); }));
  connect(ui->Button1, &QPushButton::clicked, this, Cmd([this] { Button1Click(); }));
  connect(ui->Button2, &QPushButton::clicked, this, Cmd([this] { Button2Click(); }));
  connect(ui->ListBox1, &QListWidget::itemClicked, this, Cmd([this] { ListBox1Click(); }));
  connect(brackets_, &QButtonGroup::idClicked, this, [this](int id) { RunCommand([&] { RadioGroup1Click(id); }); });
  connect(relations_, &QButtonGroup::idClicked, this, [this](int id) { RunCommand([&] { RadioGroup2Click(id); }); });
  // Picking a direction re-enables Find Next, which a failed search disables.
  connect(directions_, &QButtonGroup::idClicked, this, [this] { ui->FindNextBtn->setEnabled(true); });
  connect(ui->fOkBtn, &QPushButton::clicked, this, Cmd([this] { fOkBtnClick(); }));
  connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->BeginFindBtn, &QPushButton::clicked, this, Cmd([this] { BeginFindBtnClick(); }));
  connect(ui->FindNextBtn, &QPushButton::clicked, this, Cmd([this] { FindNextBtnClick(); }));
  connect(ui->Button5, &QPushButton::clicked, this, &QDialog::close);
  InstallHelpKey(this, [this] { ShowHelp(); });
}

TFilterFrm::~TFilterFrm() = default;

void TFilterFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TFilterFrm::InitFrm(TDataSet* ds, bool locateMode) {
  ds_ = ds;
  locateMode_ = locateMode;
  {
    // Signals are blocked so that refilling the combo builds no value control. Each item's data is
    // the field index, which selectedField reads back.
    const QSignalBlocker quiet(ui->FldComboBox);
    ui->FldComboBox->clear();
    for (int i = 0; ds && i < ds->FieldCount(); ++i) ui->FldComboBox->addItem(ds->Fields(i)->DisplayLabel(), i);
    // No field is preselected, so no value control exists until the user picks one.
    ui->FldComboBox->setCurrentIndex(-1);
  }
  if (!locateMode) {
    // Filter mode hides the find row and shrinks the dialog by that row's height.
    const int findHeight = ui->FindRow->sizeHint().height();
    ui->FindRow->hide();
    resize(width(), height() - findHeight);
    return;
  }
  // Locate mode has no OK/Cancel buttons, stays on top and deletes itself when closed.
  ui->fOkBtn->hide();
  ui->fCancelBtn->hide();
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setWindowTitle(QStringLiteral("定位"));
  setAttribute(Qt::WA_DeleteOnClose);
}

void TFilterFrm::showEvent(QShowEvent* event) {
  // Only the filter dialog is centred on the main window.
  if (!locateMode_) CenterOn(this, MainWindow());
  QDialog::showEvent(event);
}

TField* TFilterFrm::selectedField() const {
  const QVariant index = ui->FldComboBox->currentData();
  // Returns nullptr before InitFrm or while no field is selected.
  if (!ds_ || !index.isValid()) return nullptr;
  return ds_->Fields(index.toInt());
}

void TFilterFrm::FldComboBoxChange() {
  TField* field = selectedField();
  if (!field) return;
  createValueControl(field);
}

void TFilterFrm::createValueControl(TField* field) {
  // The previous value control goes first; deleting a null pointer does nothing, so the first call
  // needs no check.
  delete valueControl_.data();
  const TFilterValueKind kind = FilterValueKind(*field);
  valueKind_ = kind;
  QWidget* box = ui->ValGroupBox;
  QWidget* control = nullptr;
  switch (kind) {
    case TFilterValueKind::None: return;  // no value to give: the operators stay as they were
    case TFilterValueKind::Lookup: {
      auto* combo = new QComboBox(box);
      combo->setObjectName(QStringLiteral("ValComboBox1"));
      TDataSet* lookup = field->LookupDataSet();
      const TField* result = lookup ? lookup->FindField(field->LookupResultField()) : nullptr;
      if (result && lookup->Active())
        for (int r = 0; r < lookup->RecordCount(); ++r) combo->addItem(lookup->DisplayTextAt(r, result->Index()));
      control = combo;
      break;
    }
    case TFilterValueKind::Text:
    case TFilterValueKind::Number: {
      auto* edit = new QLineEdit(box);
      edit->setObjectName(QStringLiteral("ValEdit1"));
      control = edit;
      break;
    }
    case TFilterValueKind::Memo: {
      auto* memo = new QPlainTextEdit(box);
      memo->setObjectName(QStringLiteral("ValMemo1"));
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      control = memo;
      break;
    }
    case TFilterValueKind::Date: {
      auto* date = new QDateEdit(QDate::currentDate(), box);
      date->setObjectName(QStringLiteral("ValDate1"));
      date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      date->setCalendarPopup(true);
      control = date;
      break;
    }
    case TFilterValueKind::Boolean: {
      auto* group = new QWidget(box);
      group->setObjectName(QStringLiteral("ValRadioGroup1"));
      auto* grid = new QGridLayout(group);
      grid->setContentsMargins(0, 0, 0, 0);
      // The false text first, then the true text, as the field shows its values.
      const QString texts[] = {TField::FormatValue(TFieldType::Boolean, false),
                               TField::FormatValue(TFieldType::Boolean, true)};
      for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(texts[i], group);
        radio->setObjectName(QStringLiteral("ValRadio%1").arg(i));
        grid->addWidget(radio, 0, i);
      }
      control = group;
      break;
    }
  }
  // The memo gets stretch 1 to fill the box; other controls keep their size and sit at the top.
  ui->ValLayout->addWidget(control, kind == TFilterValueKind::Memo ? 1 : 0);
  if (kind != TFilterValueKind::Memo) ui->ValLayout->setAlignment(control, Qt::AlignTop);
  control->show();
  valueControl_ = control;

  ui->oprtComboBox->clear();
  const QVector<TFilterOperator>& operators = FilterOperators();
  // Only the first FilterOperatorCount(kind) operators are offered. The combo index is later
  // passed as the operator number to BuildFilterCondition.
  for (int i = 0; i < FilterOperatorCount(kind); ++i) ui->oprtComboBox->addItem(operators[i].Caption);
  ui->oprtComboBox->setCurrentIndex(0);
}

bool TFilterFrm::valueOfControl(QString* value, QString* caption) const {
  QWidget* control = valueControl_.data();
  if (!control) return false;
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A combo with no chosen entry gives no value.
    if (combo->currentIndex() < 0) return false;
    *value = combo->currentText();
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    *value = edit->text();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    *value = memo->toPlainText();
  } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
    *value = date->date().toString(QStringLiteral("yyyy-MM-dd"));
  } else {
    // For booleans, value is the button's position as text, 0 for the false text and 1 for the
    // true text, and caption is the shown text.
    const QList<QRadioButton*> radios = control->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i) {
      if (!radios[i]->isChecked()) continue;
      *value = QString::number(i);
      *caption = radios[i]->text();
      return true;
    }
    return false;  // neither value chosen
  }
  return true;
}

void TFilterFrm::Button1Click() {
  TField* field = selectedField();
  const int op = ui->oprtComboBox->currentIndex();
  QString value, caption;
  // Nothing is added without a field, an operator and a value.
  if (!field || op < 0 || !valueOfControl(&value, &caption)) return;
  conditions_.Add(BuildFilterCondition(*field, op, value, caption));
  SumExpresses(-1);
}

void TFilterFrm::SumExpresses(int select) {
  ui->ListBox1->clear();
  // conditions_ is the only store; the list box is redrawn from it each time.
  for (int i = 0; i < conditions_.Count(); ++i) ui->ListBox1->addItem(conditions_.DisplayText(i));
  if (select >= 0 && select < conditions_.Count()) {
    ui->ListBox1->setCurrentRow(select);
    showSelected();
  }
}

// The radio groups follow the selected condition.
void TFilterFrm::showSelected() {
  const int row = ui->ListBox1->currentRow();
  if (row < 0) return;
  const TFilterCondition& c = conditions_.At(row);
  brackets_->button(indexIn(kBrackets, c.Bracket))->setChecked(true);
  relations_->button(indexIn(kRelations, c.Relation))->setChecked(true);
}

void TFilterFrm::ListBox1Click() {
  const int row = ui->ListBox1->currentRow();
  if (row < 0) return;
  // Panel1 shows the clicked condition's machine text; while it is non-empty, the radio handlers
  // keep it in step.
  ui->Panel1->setText(conditions_.MachineText(row));
  showSelected();
}

void TFilterFrm::RadioGroup1Click(int id) {
  const int row = ui->ListBox1->currentRow();
  if (row < 0) return;
  // The button id indexes kBrackets directly.
  conditions_.SetBracket(row, kBrackets[id]);
  // Redrawing reselects the row, so the list and the radio groups stay on the edited condition.
  SumExpresses(row);
  if (!ui->Panel1->text().isEmpty()) ui->Panel1->setText(conditions_.MachineText(row));
}

void TFilterFrm::RadioGroup2Click(int id) {
  const int row = ui->ListBox1->currentRow();
  if (row < 0) return;
  conditions_.SetRelation(row, kRelations[id]);
  SumExpresses(row);
  if (!ui->Panel1->text().isEmpty()) ui->Panel1->setText(conditions_.MachineText(row));
}

void TFilterFrm::Button2Click() {
  const int row = ui->ListBox1->currentRow();
  if (row < 0) return;
  conditions_.Remove(row);
  ui->Panel1->clear();
  // Reselects the first condition, or nothing when the list is now empty.
  SumExpresses(0);
}

void TFilterFrm::fOkBtnClick() {
  // The dataset parses the text before it changes anything: a text it cannot read leaves the
  // old filter in force and the dialog open with the conditions, to be put right.
  if (ds_) {
    try {
      ds_->SetFilter(GetFilterStr());
    } catch (const EError& e) {
      ShowInfo(e.Message());
      return;
    }
    // Filtering is switched on only after the text has parsed.
    ds_->SetFiltered(true);
  }
  accept();
}

QVector<TBookmark> TFilterFrm::matchingRecords() const {
  QVector<TBookmark> found;
  ds_->CheckBrowseMode();  // so that switching the filter has nothing left to post
  // From here until return, controls stay disabled. After the bookmarks are copied out, the
  // probe's destructor turns filtering off and restores the record.
  TFilterProbe probe(*ds_);
  ds_->SetFiltered(true);
  // Collected while the filter is on, so RecordCount here is the number of matches.
  for (int r = 0; r < ds_->RecordCount(); ++r) found << ds_->BookmarkAt(r);
  return found;
}

bool TFilterFrm::moveToMatch(int direction) {
  if (!ds_ || !ds_->Active()) return false;
  const QVector<TBookmark> found = matchingRecords();
  // The probe has switched filtering off again, so the matches are looked up by bookmark among all
  // rows.
  const QSet<TBookmark> matches(found.begin(), found.end());
  const int count = ds_->RecordCount();
  const int current = ds_->RecNo() - 1;
  // These defaults serve FirstMatch: scan upward from row 0.
  int from = 0, to = count, step = 1;
  switch (direction) {
    // From current row 4 (RecNo 5), Forward scans rows 5 to count-1 and Backward scans rows 3 down
    // to 0.
    case Forward: from = current + 1; break;
    case Backward: from = current - 1; to = -1; step = -1; break;
    case LastMatch: from = count - 1; to = -1; step = -1; break;
    default: break;
  }
  // The bounds test also stops a scan that starts outside the rows: Backward from row 0 starts at
  // -1 and finds nothing.
  for (int r = from; r != to && r >= 0 && r < count; r += step) {
    if (matches.contains(ds_->BookmarkAt(r))) {
      ds_->SetRecNo(r + 1);
      return true;
    }
  }
  return false;
}

void TFilterFrm::BeginFindBtnClick() {
  if (!ds_) return;
  ds_->SetFiltered(false);
  bool found = false;
  try {
    // A failed parse disables Find Next and reports the error. Otherwise Find Next is enabled only
    // after a match, because it reuses the filter text set here.
    ds_->SetFilter(GetFilterStr());
    found = moveToMatch(FirstMatch);
  } catch (const EError& e) {
    ui->FindNextBtn->setEnabled(false);
    ShowInfo(e.Message());
    return;
  }
  ui->FindNextBtn->setEnabled(found);
  if (!found) showNotFound(QStringLiteral("\r\n没有找到相匹配的记录.     "));
}

void TFilterFrm::FindNextBtnClick() {
  // Uses the filter text left by Begin Find and the checked direction id. With no button checked,
  // checkedId is -1, which the switch treats like FirstMatch.
  const bool found = moveToMatch(directions_->checkedId());
  ui->FindNextBtn->setEnabled(found);
  if (!found) showNotFound(QStringLiteral("\r\n没有找到相匹配的下一条记录.    "));
}
