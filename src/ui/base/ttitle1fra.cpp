/*
 * Builds a white framed strip with a picture scaled to 32 pixels on the left and an enlarged bold
 * title that takes the rest of the width. SetTitle changes only the label's text.
 */
#include "ui/base/ttitle1fra.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/base/uiresources.h"

TTitle1Fra::TTitle1Fra(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Title1Fra"));
  // Without auto fill, the white Window colour would not be painted behind the children.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(this);
  // The picture's resource must be registered before the QPixmap loads it.
  InitUiResources();
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap(QStringLiteral(":/images/mochuan.png")).scaled(32, 32, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation));
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("LblTitle1"));
  QFont f = title_->font();
  f.setPointSizeF(f.pointSizeF() * 1.4);
  f.setBold(true);
  title_->setFont(f);
  layout->addWidget(picture);
  layout->addWidget(title_, 1);
}

void TTitle1Fra::SetTitle(const QString& text) { title_->setText(text); }
