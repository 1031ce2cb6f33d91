#include "documents/forms/billprint.h"

#include "data/prompter.h"

void PrintBill(TBill*) { ShowInfo(QStringLiteral("暂无打印模板")); }
