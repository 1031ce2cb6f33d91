#pragma once
// TReportPreviewFrm: the preview of a prepared report - page set-up, zoom and print from the
// print preview, plus our exports: PDF, page pictures (PNG/JPEG), ODF text and the lines as a
// workbook. Names the template could not resolve are listed in a warning line above the pages.
#include <QPrintPreviewDialog>
#include <memory>

class QPrinter;
class QLabel;
class TPreparedReport;

class TReportPreviewFrm : public QPrintPreviewDialog {
  Q_OBJECT
public:
  TReportPreviewFrm(TPreparedReport& report, QWidget* parent = nullptr);
  ~TReportPreviewFrm() override;

  QLabel* WarningLabel() const { return warning_; }
  // The export commands (each asks for the file name).
  void ExportPdf();
  void ExportImages();
  void ExportOdf();
  void ExportXlsx();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  TReportPreviewFrm(TPreparedReport& report, std::unique_ptr<QPrinter> printer, QWidget* parent);
  void addExports();

  TPreparedReport& report_;
  std::unique_ptr<QPrinter> printer_;
  QLabel* warning_ = nullptr;
};
