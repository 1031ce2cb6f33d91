#pragma once
// TBomEditorFrm: edits the bill of materials of one product. Lines are added through the
// material picker, typed in the grid and removed in memory; OK writes all of them in one
// transaction and closes only when that succeeded, Cancel drops every change.
#include "ui/base/tadlgfrm.h"

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TProductBomGrid;

class TBomEditorFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TBomEditorFrm(QWidget* parent = nullptr);

  TProductBomGrid* Grid() const { return grid_; }
  int ProductId() const { return productId_; }
  // Remembers the product and loads its lines.
  void LoadProduct(int productId);

  QToolBar* ToolBar() const { return toolBar_; }
  QAction* ActionAdd() const { return actionAdd_; }        // "添加"
  QAction* ActionDelete() const { return actionDelete_; }  // "删除"
  QAction* ActionLabels() const { return actionLabels_; }  // "标签"
  QToolButton* MenuButton() const { return menuButton_; }  // "扩展  "

  bool CloseQuery() override;

private:
  QAction* addButton(const QString& caption, void (TBomEditorFrm::*handler)());
  void AddClick();
  void DeleteClick();
  void LabelsClick();

  int productId_ = 0;
  QToolBar* toolBar_;
  QLabel* label_;
  TProductBomGrid* grid_;
  QAction* actionAdd_;
  QAction* actionDelete_;
  QAction* actionLabels_;
  QToolButton* menuButton_;
};

// Edits the product's bill of materials modally; true when it was closed with OK (the lines
// are then stored). `parent` defaults to the active window.
bool EditBom(int productId, QWidget* parent = nullptr);
