#pragma once
// The pickers' layout: the class tree in the group box "分类浏览" on the left and, behind a
// splitter, the search strip, the list and the buttons "选择" and "关闭" at the bottom right,
// kept off the window's edge.
class QMainWindow;
class QPushButton;
class QWidget;

void LayOutPicker(QMainWindow& window, QWidget* tree, QWidget* strip, QWidget* grid, QPushButton* pick,
                  QPushButton* close);
