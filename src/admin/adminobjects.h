#pragma once
// The program-wide objects of operators, settings and company profile: created empty at start
// (they touch the database only when used) and freed at the end.

// Creates Company, Settings and CurrentOperator where missing.
void InitAdminObjects();
// Frees them (tests start each case afresh this way).
void DoneAdminObjects();
