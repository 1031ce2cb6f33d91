#pragma once
// ShowReports: the one way the program prints. A document window hands over its header and
// lines (in that order, as d0 and d1) and its report group; the operator chooses a template of
// the group, previews and prints it, and with the design right manages the group's templates.
// Without the print right (10002) the refusal is shown and the command ends with a silent
// abort (EAbort): call it from a command (Cmd/RunCommand).
#include <QList>

class QWidget;
class TDataSet;

void ShowReports(const QList<const TDataSet*>& dataSets, int groupId, QWidget* owner = nullptr);
