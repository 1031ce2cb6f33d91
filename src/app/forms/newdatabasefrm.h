#pragma once
// The question on the first start of an installed program: which database to create in the
// user's data folder. Enter takes the demonstration database, the usual choice for a first look.
#include <QDialog>

#include "schema/firstdatabase.h"

class QRadioButton;

class TNewDatabaseFrm : public QDialog {
  Q_OBJECT
public:
  explicit TNewDatabaseFrm(QWidget* parent = nullptr);
  TNewDatabaseKind Kind() const;

private:
  QRadioButton* demo_ = nullptr;
  QRadioButton* empty_ = nullptr;
};
