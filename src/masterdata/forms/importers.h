#pragma once
// Entry points of the import wizards for the list windows: each runs its wizard modally and
// returns true when the import finished (the caller then reopens its list).
class QWidget;

bool RunMaterialImporter(QWidget* owner);  // materialimporterfrm.cpp
bool RunProductImporter(QWidget* owner);   // productimporterfrm.cpp
