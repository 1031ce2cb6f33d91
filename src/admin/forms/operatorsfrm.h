#pragma once
// TOperatorsFrm: the operators and their rights. It lists every operator except the built-in
// "sa" and adds, edits and deletes them through its editor.
#include <memory>

#include "ui/base/tainfodlgfrm.h"

class TOperatorEditorFrm;
class TOperatorSet;
class QListWidgetItem;

namespace Ui {
class TOperatorsFrm;
}

class TOperatorsFrm : public TAInfoDlgFrm {
  Q_OBJECT
public:
  explicit TOperatorsFrm(QWidget* parent = nullptr);
  ~TOperatorsFrm() override;

  TOperatorEditorFrm* Editor() const { return editor_; }
  TOperatorSet* Operators() const { return operators_; }

  void Button2Click();     // "添加"
  void btnProp1Click();    // "属性"
  void btnDelete1Click();  // "删除"

private:
  void FormCreate();
  void ListView1SelectItem();
  QListWidgetItem* addItem(const QString& loginId);
  QString selectedLoginId() const;

  std::unique_ptr<Ui::TOperatorsFrm> ui;
  TOperatorSet* operators_;
  TOperatorEditorFrm* editor_;
};

// The menu command "操作员及权限" (right 100001).
void ShowOperators();
