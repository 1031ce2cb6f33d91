#pragma once
// TProjRep: the runner of this program, with the company profile and the operator as variables.
#include "reports/rep.h"

class TProjRep : public TRep {
public:
  TProjRep();  // u_Company, u_Tel, u_Fax, u_Address, u_Zip, u_Operator
};
