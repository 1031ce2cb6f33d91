/*
 * Registers the resource file once, however often this is called.
 */
#include "ui/base/uiresources.h"

#include <QtGlobal>

void InitUiResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  Q_UNUSED(registered);
}
