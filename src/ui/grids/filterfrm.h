#pragma once
// TFilterFrm: the filter dialog. The user builds simple conditions (field, operator, value),
// sets brackets and the relation to the next condition, and either applies them as the dataset's
// filter (filter mode) or searches records with them (locate mode, a window that stays on top).
#include <QDialog>
#include <QPointer>
#include <memory>

#include "data/workcopy/dataset.h"
#include "tabular/filterbuilder.h"

namespace Ui {
class TFilterFrm;
}
class QButtonGroup;

class TFilterFrm : public QDialog {
  Q_OBJECT
public:
  explicit TFilterFrm(QWidget* parent = nullptr);
  ~TFilterFrm() override;

  // Lists the dataset's fields. Filter mode hides the find row; locate mode hides OK and
  // cancel, stays on top and is captioned "定位".
  void InitFrm(TDataSet* ds, bool locateMode);
  QString GetFilterStr() const { return conditions_.FilterStr(); }
  const TFilterConditions& Conditions() const { return conditions_; }
  void ShowHelp(const QString& topic = QString());

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FldComboBoxChange();
  void Button1Click();
  void Button2Click();
  void ListBox1Click();
  void RadioGroup1Click(int id);
  void RadioGroup2Click(int id);
  void fOkBtnClick();
  void BeginFindBtnClick();
  void FindNextBtnClick();

  TField* selectedField() const;
  void createValueControl(TField* field);
  bool valueOfControl(QString* value, QString* caption) const;
  void SumExpresses(int select);
  void showSelected();
  QVector<TBookmark> matchingRecords() const;
  bool moveToMatch(int direction);

  std::unique_ptr<Ui::TFilterFrm> ui;
  QButtonGroup* brackets_;
  QButtonGroup* relations_;
  QButtonGroup* directions_;
  QPointer<TDataSet> ds_;
  bool locateMode_ = false;
  QPointer<QWidget> valueControl_;
  TFilterValueKind valueKind_ = TFilterValueKind::None;
  TFilterConditions conditions_;
};
