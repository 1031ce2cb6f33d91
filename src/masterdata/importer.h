#pragma once
// TImportJob: taking materials or products over in bulk from a spreadsheet workbook, without any
// widget. The import wizard drives it step by step:
//
//   Connect(path)      reads the workbook; its sheets become the tables to choose from
//   SelectTable(i)     the sheet whose rows are imported
//   BuildMapping()     ties each target column to a source column (by equal title)
//   LoadPreview()      appends one target record per source row to the target set, in memory
//   ImportRows()       inserts every preview record in one transaction
//
// Nothing reaches the database before ImportRows. A failed ImportRows stores nothing and leaves
// the preview as it was before, so the operator can correct it and finish again.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "data/dataset.h"
#include "masterdata/sheetreader.h"

class TItemSet;

// One target column and the source column it takes its values from.
struct TMappingRow {
  TField* Target = nullptr;
  QString Label;   // the caption the operator sees (the class code with "(Id号)")
  QString Source;  // the title of a source column; empty: the column is not imported
};

class TImportJob {
public:
  // Called with the number of rows done (1, 2, ...) while a long step runs.
  using TProgress = std::function<void(int)>;

  // `target` is the record set the rows go to; `templateName` the base name of the template
  // workbook beside the program ("materials", "products").
  TImportJob(std::unique_ptr<TItemSet> target, const QString& templateName);
  ~TImportJob();
  TImportJob(const TImportJob&) = delete;
  TImportJob& operator=(const TImportJob&) = delete;

  TItemSet* Target() const { return target_.get(); }

  // The template workbook shown to the operator: <program dir>/<name>.xls, or the .xlsx when only
  // that one is there.
  QString TemplateFile() const;

  // ---- the source
  // Empties the mapping and reads the workbook. A path that names no file is reported with a
  // warning box and gives false; a workbook that cannot be read raises EError. The first sheet
  // becomes the chosen table.
  bool Connect(const QString& path);
  // Forgets the workbook (the file itself is never held open).
  void CloseWorkbook();
  QStringList TableNames() const;
  int TableIndex() const { return table_; }
  void SelectTable(int index);
  // The chosen sheet; nullptr when there is none.
  const TSheet* Source() const;
  QStringList SourceTitles() const;

  // ---- the mapping
  // The target columns in import order (the operator's columns, then the class code), each
  // preset to the source column whose title equals its label exactly.
  void BuildMapping();
  const QVector<TMappingRow>& Mapping() const { return mapping_; }
  void SetMappingSource(int row, const QString& sourceTitle);

  // ---- preview and import
  // Opens the target set empty and appends one record per source row; the values go in as the
  // workbook holds them and the fields convert. A value a field cannot take raises EError naming
  // the row and the column; the set then holds the rows before it.
  void LoadPreview(const TProgress& progress = {});
  // Inserts every preview record (each gets the next key) in one transaction. On any error the
  // transaction is rolled back, the keys given during this pass are withdrawn and the error goes
  // on to the caller.
  void ImportRows(const TProgress& progress = {});

  // ---- corrections in the preview (rows given as bookmarks)
  // Every row gets `text` in `field` (edited and posted one by one); the current row stays
  // current. A text the field cannot take raises EError; the rows before it keep the change.
  void SetRowsValue(TField* field, const QVector<TBookmark>& rows, const QString& text);
  void DeleteRows(const QVector<TBookmark>& rows);

  // Texts of the wizard.
  static QString MissingFileText(const QString& path);  // "\r\n源文件%s不存在,请检查."
  static QString DoneText();                           // the information after a good import

private:
  void withdrawKeys(const QVector<TBookmark>& rows);

  std::unique_ptr<TItemSet> target_;
  QString templateName_;
  QVector<TSheet> sheets_;
  int table_ = -1;
  QVector<TMappingRow> mapping_;
};

// The two jobs the wizards run.
std::unique_ptr<TImportJob> NewMaterialImportJob();
std::unique_ptr<TImportJob> NewProductImportJob();
