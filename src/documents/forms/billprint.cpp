/*
 * Hands the header query and then the lines query to the report chooser of the document kind's
 * report group.
 */
#include "documents/forms/billprint.h"

#include "documents/bill.h"
#include "reports/forms/showreports.h"

void PrintBill(TBill* bill, QWidget* owner) {
  ShowReports({bill->Master()->Query(), bill->Details()->Query()}, bill->Kind().ReportGroup, owner);
}
