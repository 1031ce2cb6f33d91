#pragma once
// TReportDesignerFrm: the template designer - a rich-text editor with fonts, alignment, tables,
// images and page set-up, the list of fields of the runner's data sets and variables
// (double-click inserts one), the page header and footer lines, and a live preview of the
// template merged with the current document's data. Open, Save and Save-as go through the
// runner's designer callbacks.
#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TRep;

class TReportDesignerFrm : public QDialog {
  Q_OBJECT
public:
  explicit TReportDesignerFrm(TRep& rep, QWidget* parent = nullptr);
  ~TReportDesignerFrm() override;

  QTextEdit* Editor() const { return editor_; }
  QTreeWidget* FieldList() const { return fields_; }
  QTextBrowser* LivePreview() const { return preview_; }
  QLineEdit* HeaderEdit() const { return header_; }
  QLineEdit* FooterEdit() const { return footer_; }

  void LoadFromRep();  // the runner's template into the editor
  void StoreToRep();   // the editor's content into the runner's template
  void InsertField(const QString& token);
  void UpdateLivePreview();

  // Commands of the tool bar.
  void OpenClick();
  void SaveClick();
  void SaveAsClick();
  void PreviewClick();
  void InsertTable(int rows, int columns);
  void InsertRow();
  void RemoveRow();
  void InsertColumn();
  void RemoveColumn();
  void MergeCells();
  void MakeHeaderRows();  // the rows up to the cursor's repeat on every page
  void InsertImage();
  void PageSetup();

  void done(int result) override;

private:
  void buildToolBars(QToolBar* file, QToolBar* format);
  void buildFieldList();
  void setModified(bool modified);
  void syncFormatControls();
  void mergeFormat(const std::function<void(class QTextCharFormat&)>& change);
  QAction* action(QToolBar* bar, const char* name, const QString& text, const std::function<void()>& work,
                  const QKeySequence& key = {});

  TRep& rep_;
  QTextEdit* editor_;
  QTreeWidget* fields_;
  QTextBrowser* preview_;
  QLineEdit* header_;
  QLineEdit* footer_;
  QFontComboBox* fontBox_ = nullptr;
  QComboBox* sizeBox_ = nullptr;
  QAction* bold_ = nullptr;
  QAction* italic_ = nullptr;
  QAction* underline_ = nullptr;
  QTimer* previewTimer_;
  bool modified_ = false;
};
