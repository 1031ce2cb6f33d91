#pragma once
// "打印" of the document windows: the header and the lines go to the printed forms of the
// kind's report group (2, 3 or 4), where the operator chooses a template, previews and prints.
class QWidget;
class TBill;

void PrintBill(TBill* bill, QWidget* owner);
