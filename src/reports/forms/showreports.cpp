#include "reports/forms/showreports.h"

#include <QApplication>
#include <QPointer>

#include "admin/operator.h"
#include "reports/forms/reportdesignerfrm.h"
#include "reports/forms/reporterfrm.h"
#include "reports/forms/reportpreviewfrm.h"
#include "reports/projrep.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"

namespace {

// While the designer runs, windows kept on top of the others would hide it: they go back to
// normal and get their flag again afterwards, also when the designer fails.
class TOnTopLowered {
public:
  TOnTopLowered() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
        windows_ << w;
        setOnTop(w, false);
      }
  }
  ~TOnTopLowered() {
    for (const QPointer<QWidget>& w : windows_)
      if (w) setOnTop(w, true);
  }

private:
  static void setOnTop(QWidget* w, bool on) {
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    w->show();  // changing the flags hides a window
  }
  QList<QPointer<QWidget>> windows_;
};

class TWidgetRepViewer : public TRepViewer {
public:
  explicit TWidgetRepViewer(QWidget* owner) : owner_(owner) {}
  void ShowPreview(TRep&, TPreparedReport& report) override {
    TReportPreviewFrm preview(report, owner_);
    RunModal(&preview);
  }
  void ShowDesigner(TRep& rep) override {
    const TOnTopLowered lowered;
    TReportDesignerFrm designer(rep, owner_);
    RunModal(&designer);
  }

private:
  QWidget* owner_;
};

}  // namespace

void ShowReports(const QList<const TDataSet*>& dataSets, int groupId, QWidget* owner) {
  CheckRight(10002, true);
  TProjRep rep;
  TReporterFrm chooser(OwnerWindow(owner));
  TWidgetRepViewer viewer(&chooser);
  rep.SetViewer(&viewer);
  chooser.SetCanDesign(HasRight(10003));
  rep.AddDataSets(dataSets);
  chooser.SetGroupId(groupId);
  chooser.SetReper(&rep);
  RunModal(&chooser);
}
