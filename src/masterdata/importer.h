#pragma once
// TImportJob: taking materials or products over in bulk from a spreadsheet workbook, without any
// widget. The import wizard drives it step by step:
//
//   Connect(path)      lists the workbook's sheets, the tables to choose from, and reads the first
//   SelectTable(i)     reads the sheet whose rows are imported (only the chosen one is held)
//   BuildMapping()     ties each target column to a source column (by equal title)
//   LoadPreview()      appends one target record per source row to the target set, in memory
//   ImportRows()       inserts every preview record in one transaction
//
// Nothing reaches the database before ImportRows. A failed ImportRows stores nothing and leaves
// the preview as it was before, so the operator can correct it and finish again.
//
// The record set itself does not hold texts to the column sizes, so the preview may show a text
// longer than its column or a number no column should take; such cells are faults (CellFault).
// ImportRows refuses them, or cuts the texts when the operator agrees.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "data/workcopy/dataset.h"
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
  // Empties the mapping and lists the workbook's sheets. A path that names no file is reported
  // with a warning box and gives false; a workbook that cannot be read raises EError. The first
  // sheet becomes the chosen table; when it cannot be read, the EError goes on but the sheet
  // names stay, so that another sheet can be chosen.
  bool Connect(const QString& path);
  // Forgets the workbook (the file itself is never held open).
  void CloseWorkbook();
  QStringList TableNames() const;
  int TableIndex() const { return table_; }
  // Reads the sheet; when it cannot be read (EError) no table is chosen.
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
  //
  // Faults are settled first: a number fault is shown (the information box) naming the row and
  // the column; texts too long are shown in a question, and cut to size when the operator
  // answers Yes. Otherwise nothing is imported and false is returned.
  bool ImportRows(const TProgress& progress = {});

  // ---- faults of the preview
  struct TCellFault {
    int Row;  // 0-based row of the preview as it is shown
    TBookmark Bookmark;
    TField* Field;
    QString Text;  // "第3行“备注”超过50个字符."
    bool Cuttable;  // a text that may be cut to the size
  };
  // What is wrong with `value` in `field`; empty when nothing: a text longer than the field's
  // size (counted in characters, as the database counts them), a number that is not finite or
  // too large to be stored and shown exactly.
  static QString CellFault(const TField* field, const QVariant& value);
  // The fault of a preview cell (row as shown); empty for the columns not checked (the key, the
  // class code).
  QString FaultAt(int row, const TField* field) const;
  // Every fault of the preview, row by row in the order of the import columns.
  QVector<TCellFault> Faults() const;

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
  bool settleFaults();
  bool checked(const TField* field) const;

  std::unique_ptr<TItemSet> target_;
  QString templateName_;
  QString path_;
  QStringList tables_;
  TSheet source_;  // the chosen table, read from path_
  int table_ = -1;
  QVector<TMappingRow> mapping_;
};

// The two jobs the wizards run.
std::unique_ptr<TImportJob> NewMaterialImportJob();
std::unique_ptr<TImportJob> NewProductImportJob();
