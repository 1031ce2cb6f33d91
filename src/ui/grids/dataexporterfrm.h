#pragma once
// TDataExporterFrm: the two-step export wizard. Step 1 chooses the fields and their order,
// step 2 the format (text, tab-separated "Excel", HTML, CSV) and the file; OK on the last step
// checks the choices, asks before replacing a file, writes every record of the dataset, reports
// the count and offers to open the file.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "tabular/textexport.h"

namespace Ui {
class TDataExporterFrm;
}
class QButtonGroup;
class QListWidget;
class TDataSet;

class TDataExporterFrm : public QDialog {
  Q_OBJECT
public:
  explicit TDataExporterFrm(TDataSet* ds, QWidget* parent = nullptr);
  ~TDataExporterFrm() override;

  // The chosen labels, one per line. Writing moves each named label (when available) to the
  // chosen list.
  QString SelectedFields() const;
  void SetSelectedFields(const QString& labels);
  QList<int> SelectedFieldIndexes() const;
  TExportFormat Format() const { return format_; }
  void ShowHelp(const QString& topic = QString());

protected:
  void showEvent(QShowEvent* event) override;

private:
  void AddBtn1Click();
  void RemoveBtn1Click();
  void upBtn1Click();
  void downBtn1Click();
  void NxtBtn1Click();
  void PriBtn1Click();
  void RadioGroup1Click(int id);
  void BrowseBtn1Click();

  void moveItem(QListWidget* from, QListWidget* to, int row);
  void moveChosen(int delta);
  void updateButtons();
  void showStep(int step);
  bool checkAndExport();

  std::unique_ptr<Ui::TDataExporterFrm> ui;
  QButtonGroup* formats_;
  QPointer<TDataSet> ds_;
  TExportFormat format_ = TExportFormat::None;
};
