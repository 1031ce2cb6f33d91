/*
 * Builds the borderless splash window: picks its picture, shows one status line that callers can
 * update while the event loop is blocked, and centres itself on the screen each time it is shown.
 */
#include "app/splashfrm.h"

#include <QFileInfo>
#include <QScreen>

#include "data/programdir.h"
#include "ui/base/uiresources.h"
#include "ui_splashfrm.h"

TSplashFrm::TSplashFrm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TSplashFrm>()) {
  InitUiResources();
  ui->setupUi(this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // A customer's own picture replaces the built-in one: the user's beside the settings first,
  // then one installed for everybody.
  QPixmap picture;
  // Looks in the data folder first, then the resource folder; a file that exists but fails to load
  // leaves the picture null, so the next folder is still tried.
  for (const QString& folder : {DataDir(), ResourceDir()}) {
    const QString custom = folder + QStringLiteral("/splash.jpg");
    if (picture.isNull() && QFileInfo::exists(custom)) picture.load(custom);
  }
  // The built-in picture is used when neither folder has a loadable splash.jpg.
  if (picture.isNull()) picture.load(QStringLiteral(":/images/splash.png"));
  ui->Image1->setPixmap(picture);
  adjustSize();
}

TSplashFrm::~TSplashFrm() = default;

void TSplashFrm::ShowStatus(const QString& text) {
  // An empty text appends one dot to what is shown, so "Connecting" becomes "Connecting.".
  ui->Label1->setText(text.isEmpty() ? ui->Label1->text() + QLatin1Char('.') : text);
  ui->Label1->repaint();
}

QString TSplashFrm::Status() const { return ui->Label1->text(); }

void TSplashFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centres the window on its screen's available area, computed after the base class has handled
  // the show.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}
