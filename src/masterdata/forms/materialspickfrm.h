#pragma once
// The material picker shared by the bill-of-materials editor and the material documents. One
// picker exists at a time: made on first use, hidden after each pick, freed when closed. A pick
// appends a line for the chosen material to the target and posts it; `focusQty` then moves the
// input focus to the target's quantity column. The line is stored when its owner saves.
#include <QPointer>
#include <functional>

#include "ui/base/twinfrm.h"

class QPushButton;
class TDataSet;
class TMaterialclassTree;
class TMaterialGrid;
class TProductBomSet;
class TSearchStrip;

using TFocusQty = std::function<void()>;

class TMaterialsPickFrm : public TWinFrm {
  Q_OBJECT
public:
  explicit TMaterialsPickFrm(QWidget* owner = nullptr);

  // The open picker, or nullptr.
  static TMaterialsPickFrm* Instance();

  TMaterialclassTree* Tree() const { return tree_; }
  TMaterialGrid* Grid() const { return grid_; }
  TSearchStrip* Strip() const { return strip_; }

  // Where the next pick goes: `lines` gets a new line; with `withPrice` its MaterialPrice too.
  void SetTarget(TDataSet* lines, bool withPrice, const TFocusQty& focusQty);
  // "选择" and a double-click on the list.
  void Pick();

private:
  void buildLayout();
  void appendLine();

  TMaterialclassTree* tree_;
  TMaterialGrid* grid_;
  TSearchStrip* strip_;
  QPushButton* pickBtn_;
  QPushButton* closeBtn_;
  QPointer<TDataSet> target_;
  bool withPrice_ = false;
  TFocusQty focusQty_;
};

void PickForBom(TProductBomSet* bomSet, const TFocusQty& focusQty = {});
// Lines of a raw-material receipt or a material issue: datasets with the fields DeleId,
// MaterialId, MaterialCode, MaterialName, MaterialS1 .. MaterialS5.
void PickForReceipt(TDataSet* lines, const TFocusQty& focusQty = {});
void PickForIssue(TDataSet* lines, const TFocusQty& focusQty = {});
