/*
 * Sets the company profile and the operator's login as the runner's variables at construction.
 * Without a loaded profile, an empty default profile is used instead.
 */
#include "reports/projrep.h"

#include "admin/company.h"
#include "admin/operator.h"

TProjRep::TProjRep() {
  const TCompany empty;
  const TCompany& c = Company ? *Company : empty;
  SetVariable(QStringLiteral("u_Company"), c.CompanyName);
  SetVariable(QStringLiteral("u_Tel"), c.Tel);
  SetVariable(QStringLiteral("u_Fax"), c.Fax);
  SetVariable(QStringLiteral("u_Address"), c.Address);
  SetVariable(QStringLiteral("u_Zip"), c.Zip);
  SetVariable(QStringLiteral("u_Operator"), CurrentOperator ? CurrentOperator->LoginId() : QString());
}
