#pragma once
// TCompany: the company profile (table Company, the one row with Id 0). Reports print it, the
// error report names it, and an administrator is asked to fill it in while it is not set.
#include <QString>

class TCompany {
public:
  int Id = 0;
  QString CompanyName, Manager, Tel, Fax, Address, Zip, Profile;
  bool Updated = false;  // carried through unchanged

  // Reads the stored row; without one the fields stay as they are.
  void Load();
  // Whether the name is long enough to count as filled in: at least 8 bytes in GBK (four
  // Chinese characters or eight ASCII letters).
  bool IsSet() const;
  // Updates the row, or inserts it when there is none yet.
  void Save();
};

extern TCompany* Company;
