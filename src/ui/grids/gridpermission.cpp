/*
 * Keeps the one installed check in a function-local static; CheckGridPermission does nothing while
 * that check is empty.
 */
#include "ui/grids/gridpermission.h"

#include <utility>

namespace {
TGridPermissionCheck& installedCheck() {
  static TGridPermissionCheck check;
  return check;
}
}  // namespace

void SetGridPermissionCheck(TGridPermissionCheck check) { installedCheck() = std::move(check); }

void CheckGridPermission(TGridPermission what) {
  if (installedCheck()) installedCheck()(what);
}
