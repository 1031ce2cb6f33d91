#pragma once
// TRep: the report runner. It holds the template being worked on (its Tag is the report row the
// designer saves into), the variables and the data sets handed to it, and the statements on
// table `report`. Showing the preview and the designer is the windows' part: ShowReports hands
// the runner a viewer; without one Preview and Design only load and prepare.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

#include "reports/preparedreport.h"
#include "reports/reporttemplate.h"

class TDataSet;
class TRep;

class TRepViewer {
public:
  virtual ~TRepViewer() = default;
  virtual void ShowPreview(TRep& rep, TPreparedReport& report) = 0;
  virtual void ShowDesigner(TRep& rep) = 0;
};

class TRep {
public:
  TRep();
  virtual ~TRep();

  // Nothing for an empty name; an empty value is kept as one space, so the name stays known.
  void SetVariable(const QString& name, const QString& value);
  const QStringList& Variables() const { return variables_; }  // "Name=Value"

  // Data sets are the caller's; the runner only reads them.
  void AddDataSet(const QString& name, const TDataSet* dataSet);
  void AddDataSets(const QList<const TDataSet*>& dataSets);  // "d0", "d1", ... in order
  void ClearDataSets();
  const QList<QPair<QString, const TDataSet*>>& DataSets() const { return dataSets_; }

  void LoadTemplate(int id);
  int AddTemplate(const QString& title, int groupId);  // the new row's Id
  void DeleteTemplate(int id);
  void RenameTemplate(int id, const QString& title);

  virtual void Preview(int id);
  virtual void Design(int id);

  // The current template merged with the data sets and variables.
  std::unique_ptr<TPreparedReport> Prepare() const;
  TReportData Data() const;

  TReportTemplate& Template() { return template_; }
  int Tag() const { return tag_; }

  // The engine's callbacks. Value: the variable's text, false for a name the variables lack.
  bool GetValue(const QString& name, QString& value) const;
  // The designer's open (a template file replaces the content; the Tag stays), save (into the
  // Tag's row, inserting the row when it is gone) and save-as (a file; the database untouched).
  // Open returns whether a file was loaded; save and save-as report success.
  bool DesignerOpen();
  bool DesignerSave();
  bool DesignerSaveAs();

  void SetViewer(TRepViewer* viewer) { viewer_ = viewer; }

private:
  QStringList variables_;
  QList<QPair<QString, const TDataSet*>> dataSets_;
  TReportTemplate template_;
  int tag_ = 0;
  TRepViewer* viewer_ = nullptr;
};
