#pragma once
// The caption dialogs: one list of the generic columns of products, materials or bill-of-
// materials lines with the caption each has now. OK stores the captions; the program reads them
// at start, so the change shows after the next start, which the dialog says.
#include "masterdata/captionrows.h"
#include "ui/base/tadlgfrm.h"

class QTableWidget;

class TLabelSettingFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TLabelSettingFrm(QWidget* parent = nullptr);

  QTableWidget* ValueListEditor1() const { return valueListEditor1_; }
  // The rows with the values as they stand in the list now.
  TCaptionRows Rows() const;

  // Writes the captions; false keeps the dialog open.
  virtual bool SaveCaptions();
  bool CloseQuery() override;

protected:
  // Shows the rows; a row that cannot be changed shows its value greyed and refuses editing.
  void FillRows(const TCaptionRows& rows);

private:
  void commitTypedValue();

  QTableWidget* valueListEditor1_;
  TCaptionRows rows_;
};

class TProlabelSettingFrm : public TLabelSettingFrm {
  Q_OBJECT
public:
  explicit TProlabelSettingFrm(QWidget* parent = nullptr);
};

class TMatlabelSettingFrm : public TLabelSettingFrm {
  Q_OBJECT
public:
  explicit TMatlabelSettingFrm(QWidget* parent = nullptr);
};

class TBomlabelSettingFrm : public TLabelSettingFrm {
  Q_OBJECT
public:
  explicit TBomlabelSettingFrm(QWidget* parent = nullptr);
};

// Each needs right 13 (a refusal aborts the command silently), runs its dialog modally and
// returns whether it was closed with OK. `parent` defaults to the active window.
bool EditProductCaptions(QWidget* parent = nullptr);
bool EditMaterialCaptions(QWidget* parent = nullptr);
bool EditBomCaptions(QWidget* parent = nullptr);
