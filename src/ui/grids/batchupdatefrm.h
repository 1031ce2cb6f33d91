#pragma once
// TBatchUpdateFrm: the batch update dialog ("修改"): which field ("项目") and the value ("值为")
// to write into every selected row. OK closes only when a field is chosen.
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TBatchUpdateFrm;
}

class TBatchUpdateFrm : public QDialog {
  Q_OBJECT
public:
  explicit TBatchUpdateFrm(QWidget* parent = nullptr);
  ~TBatchUpdateFrm() override;

  // The drop-down's items: each shows a caption and remembers its field name. None is chosen.
  void AddItem(const QString& caption, const QString& fieldName);
  QStringList Items() const;
  int ItemIndex() const;
  void SetItemIndex(int index);
  QString ItemField(int index) const;
  QString Value() const;
  void SetValue(const QString& value);
  void ShowHelp(const QString& topic = QString());

protected:
  void showEvent(QShowEvent* event) override;

private:
  void OkBtn1Click();

  std::unique_ptr<Ui::TBatchUpdateFrm> ui;
};
