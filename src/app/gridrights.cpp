/*
 * Maps each grid permission to an operator right and installs a check that passes it to CheckRight
 * with true.
 */
#include "app/gridrights.h"

#include "admin/operator.h"
#include "ui/grids/gridpermission.h"

namespace {

int rightFor(TGridPermission what) {
  switch (what) {
    case TGridPermission::PickColumns: return Right::PickColumns;
    case TGridPermission::SaveLayout: return Right::SaveLayout;
    case TGridPermission::Export: return Right::Export;
  }
  // Reached only for a value outside the three enumerators; it falls back to the export right.
  return Right::Export;
}

}  // namespace

void InstallGridRights() {
  SetGridPermissionCheck([](TGridPermission what) { CheckRight(rightFor(what), true); });
}
