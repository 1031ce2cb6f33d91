/*
 * Builds a one-line search bar over an item set's filter. It has a lookup code box, a combo of
 * seven columns labelled from the filter's criteria, and a value box. Any edit or column change
 * runs Search. Search writes the lookup code and, when a column is chosen, that column's criterion
 * into the filter, then turns filtering on and emits Searched.
 */
#include "masterdata/forms/searchstrip.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/workcopy/dataset.h"
#include "masterdata/itemset.h"
#include "ui/base/command.h"

namespace {
// The combo stores these names as item data, so Search finds the criterion by name whatever label
// is shown.
const char* const kSearchFields[] = {"Code", "Name", "S1", "S2", "S3", "S4", "S5"};
}

TSearchStrip::TSearchStrip(TItemSet* set, QWidget* parent) : QWidget(parent), set_(set) {
  setObjectName(QStringLiteral("SearchStrip"));
  lookId_ = new QLineEdit(this);
  lookId_->setObjectName(QStringLiteral("edtSearchLookId"));
  lookId_->setMaximumWidth(140);
  fields_ = new QComboBox(this);
  fields_->setObjectName(QStringLiteral("cbbSearchField"));
  for (const char* name : kSearchFields) {
    const QString field = QLatin1String(name);
    fields_->addItem(set->Filter()->Criterion(field)->DisplayLabel(), field);
  }
  // No column is chosen at first, so the value box filters nothing until one is picked.
  fields_->setCurrentIndex(-1);
  fields_->setMinimumWidth(100);
  value_ = new QLineEdit(this);
  value_->setObjectName(QStringLiteral("edtSearchValue"));
  value_->setMaximumWidth(200);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 3, 4, 3);
  row->addWidget(new QLabel(QStringLiteral("搜索:助查码"), this));
  row->addWidget(lookId_);
  row->addSpacing(8);
  row->addWidget(new QLabel(QStringLiteral("其他"), this));
  row->addWidget(fields_);
  row->addWidget(new QLabel(QStringLiteral("值为"), this));
  row->addWidget(value_);
  row->addStretch();

  connect(lookId_, &QLineEdit::textChanged, this, Cmd([this] { Search(); }));
  connect(fields_, qOverload<int>(&QComboBox::currentIndexChanged), this, Cmd([this] { Search(); }));
  connect(value_, &QLineEdit::textChanged, this, Cmd([this] { Search(); }));
}

int TSearchStrip::FieldIndex() const { return fields_->currentIndex(); }

void TSearchStrip::SetFieldIndex(int index) {
  // An index outside the list, such as 7 or -1, is ignored, so this cannot clear the choice.
  if (index >= 0 && index < fields_->count()) fields_->setCurrentIndex(index);
}

void TSearchStrip::Search() {
  TItemFilter* filter = set_->Filter();
  filter->LookIdFld->SetAsString(lookId_->text());
  if (fields_->currentIndex() >= 0)
    filter->Criterion(fields_->currentData().toString())->SetAsString(value_->text());
  set_->SetFiltered(true);
  emit Searched();
}
