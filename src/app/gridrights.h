#pragma once
// Answers the grids' permission questions with the logged-in operator's rights.
void InstallGridRights();
