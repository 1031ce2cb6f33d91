/*
 * Adds the seven text fields of a material or a product to a client data set, each captioned by
 * the master-data caption of its column for that kind.
 */
#include "production/itemtextfields.h"

#include "admin/captions.h"
#include "data/workcopy/clientdataset.h"

void AddItemTextFields(TQxClientDataSet& set, TItemKind kind, const QString& prefix,
                       const std::array<TField**, 7>& targets) {
  static const char* const columns[] = {"Code", "Name", "S1", "S2", "S3", "S4", "S5"};
  // targets[i] pairs with columns[i]: prefix "Material" with i = 2 gives the field MaterialS1,
  // stored through the third target.
  for (size_t i = 0; i < targets.size(); ++i) {
    const QString column = QLatin1String(columns[i]);
    const QString caption = kind == TItemKind::Material ? MaterialCaption(column) : ProductCaption(column);
    *targets[i] = set.AddFieldDef(TFieldType::WideString, prefix + column, caption, true, 50);
  }
}
