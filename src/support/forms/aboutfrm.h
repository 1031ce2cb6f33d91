#pragma once
// TaboutFrm: the about window. Product name, version and code, the maker's web site and support
// address, the installation folder and the database in use; "用户信息" shows the company profile
// read-only. It is a dialog rather than a main-style window so that it runs modally like every
// other modal window (RunModal); F1 opens its help page all the same.
#include <QDialog>
#include <memory>

namespace Ui {
class TaboutFrm;
}

class TaboutFrm : public QDialog {
  Q_OBJECT
public:
  explicit TaboutFrm(QWidget* parent = nullptr);
  ~TaboutFrm() override;
  void ShowHelp(const QString& topic = QString());

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Button1Click();
  void openLink(const QString& link);

  std::unique_ptr<Ui::TaboutFrm> ui;
};

// Menu "关于...": creates the window, shows it modally centred on the main window, releases it.
void ShowAbout();
