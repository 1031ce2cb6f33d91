#pragma once
// The list grid of materials and of products. It owns its record set, loads every record at
// creation and searches among them; a batch change of a column writes each changed record at
// once. The add, edit and delete commands shared by the list windows and the picker live here
// too, so every host offers the same three.
#include <QColor>
#include <QString>
#include <functional>

#include "ui/grids/qxgridcx.h"

class QModelIndex;
class TItemSet;
class TMaterialSet;
class TProductSet;

class TItemGrid : public TqxGridcx {
  Q_OBJECT
public:
  ~TItemGrid() override;

  TItemSet* ItemSet() const { return set_; }
  const QString& ClassId() const { return classId_; }
  // Shows the records of the class `code` and the classes below it (all for the empty code).
  void SetClassId(const QString& code);

  virtual void AddCmd() = 0;
  // One selected row: the editor; several: the batch change of a column.
  void EditCmd();
  void DeleteCmd();
  // Puts "添加", "修改", "-", "删除" at the top of the grid's context menu, and gives the list
  // the keys Insert (add) and Delete (delete); Enter runs `onEnter` (edit, or pick in a picker).
  void InstallCommands(std::function<void()> onEnter);

protected:
  // Takes ownership of `set`; `layoutKey` names the saved column layout.
  TItemGrid(TItemSet* set, int layoutKey, QWidget* parent);
  virtual void editCurrent() = 0;

private:
  void saveBatchRow();
  TItemSet* set_;
  QString classId_;
};

// The stock cell warns: red below the material's lower stock limit, amber above its upper one.
class TMaterialGrid : public TItemGrid {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 2;
  static const QColor StockBelowColour;
  static const QColor StockAboveColour;
  explicit TMaterialGrid(QWidget* parent = nullptr);
  TMaterialSet* MaterialSet() const;
  void AddCmd() override;

protected:
  void editCurrent() override;

private:
  QColor cellBackground(const QModelIndex& index) const;
};

class TProductGrid : public TItemGrid {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 3;
  explicit TProductGrid(QWidget* parent = nullptr);
  TProductSet* ProductSet() const;
  // Products are always filed under a class: the root refuses with a message.
  void AddCmd() override;

protected:
  void editCurrent() override;
};
