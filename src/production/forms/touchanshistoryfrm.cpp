#include "production/forms/touchanshistoryfrm.h"

void ShowTouchansHistory() {}
