#pragma once
// "打印" of the document windows: the printed forms of the three kinds (report groups 2, 3 and
// 4) are not designed yet, so the operator is told there is nothing to print.
class TBill;

void PrintBill(TBill* bill);
