/*
 * Builds a picker window's layout. A horizontal splitter holds the tree, inside a group box, on
 * the left. On the right it holds the search strip, the grid taking all spare height, and the two
 * buttons pushed to the right. The widgets passed in are placed into this layout, and the window
 * is sized to 1000 by 560.
 */
#include "masterdata/forms/pickerlayout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

void LayOutPicker(QMainWindow& window, QWidget* tree, QWidget* strip, QWidget* grid, QPushButton* pick,
                  QPushButton* close) {
  auto* classBox = new QGroupBox(QStringLiteral("分类浏览"));
  classBox->setObjectName(QStringLiteral("GroupBox1"));
  auto* classLayout = new QVBoxLayout(classBox);
  classLayout->setContentsMargins(4, 4, 4, 4);
  classLayout->addWidget(tree);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(pick);
  buttons->addWidget(close);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 6, 6);
  rightLayout->addWidget(strip);
  rightLayout->addWidget(grid, 1);
  rightLayout->addLayout(buttons);

  auto* splitter = new QSplitter(Qt::Horizontal, &window);
  splitter->addWidget(classBox);
  splitter->addWidget(right);
  // The right pane takes all extra width, and the split starts at 250 to 750 of the 1000-pixel
  // window.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 750});
  window.setCentralWidget(splitter);
  window.resize(1000, 560);
}
