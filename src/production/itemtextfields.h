#pragma once
// The seven descriptive columns of a material or a product in the production lists: code, name
// and the five description texts, wide texts of 50 under the captions in effect (the caption
// settings of master data), named "<prefix>Code", "<prefix>Name", "<prefix>S1" .. "<prefix>S5".
#include <QString>
#include <array>

class TField;
class TQxClientDataSet;

enum class TItemKind { Material, Product };

// Adds the seven fields to `set` in that order and stores each in its target.
void AddItemTextFields(TQxClientDataSet& set, TItemKind kind, const QString& prefix,
                       const std::array<TField**, 7>& targets);
