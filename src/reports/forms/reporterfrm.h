#pragma once
// TReporterFrm: the chooser "打印" - the templates of one report group, preview, and with the
// design right new, delete, rename and design.
#include <QDialog>
#include <memory>

class TRep;

namespace Ui {
class TReporterFrm;
}

class TReporterFrm : public QDialog {
  Q_OBJECT
public:
  explicit TReporterFrm(QWidget* parent = nullptr);
  ~TReporterFrm() override;

  int GroupId() const { return groupId_; }
  void SetGroupId(int groupId);  // reloads the list
  TRep* Reper() const { return reper_; }
  void SetReper(TRep* rep) { reper_ = rep; }
  void SetCanDesign(bool can);

  void Button4Click();    // 预览
  void tbNew1Click();     // 新建
  void tbDelete1Click();  // 删除
  void tbRename1Click();  // 重命名
  void tbDesign1Click();  // 设计

  void ShowHelp();

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void reload(int selectId = 0);
  // The selected template's Id and title; false (with the message) when none is selected.
  bool selected(int& id, QString& title) const;

  std::unique_ptr<Ui::TReporterFrm> ui;
  int groupId_ = 0;
  TRep* reper_ = nullptr;
};

// Where the chooser goes when it opens: near the mouse pointer, inside the screen.
QPoint ChooserPosition(const QPoint& pointer, const QSize& window, const QSize& screen);
