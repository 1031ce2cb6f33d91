/*
 * Creates the three program-wide admin objects only where they are missing, so callers may invoke
 * InitAdminObjects before every use, and frees them again, nulling each pointer and clearing
 * ShowPrices.
 */
#include "admin/adminobjects.h"

#include "admin/company.h"
#include "admin/keyvalue.h"
#include "admin/operator.h"

void InitAdminObjects() {
  if (!Company) Company = new TCompany;
  if (!Settings) Settings = new TKeyValue2;
  if (!CurrentOperator) CurrentOperator = new TOperator;
}

void DoneAdminObjects() {
  delete Company;
  Company = nullptr;
  delete Settings;
  Settings = nullptr;
  delete CurrentOperator;
  CurrentOperator = nullptr;
  ShowPrices = false;
}
