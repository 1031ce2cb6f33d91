#pragma once
// What the grids let an operator do only with leave: choosing columns, saving a layout,
// exporting. The grids ask through this seam; the program installs the answer at start-up (the
// operator's rights), so the grid widgets know nothing of operators. Without an installed check
// everything is allowed.
#include <functional>

enum class TGridPermission { PickColumns, SaveLayout, Export };

// Raises EAbort (after saying why) when the operator may not; returns otherwise.
using TGridPermissionCheck = std::function<void(TGridPermission)>;

void SetGridPermissionCheck(TGridPermissionCheck check);
void CheckGridPermission(TGridPermission what);
