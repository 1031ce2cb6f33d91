#pragma once
// The history of completed orders.

// Opens the history window.
void ShowTouchansHistory();
