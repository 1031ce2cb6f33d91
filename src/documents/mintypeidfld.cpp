/*
 * Builds the TypeId lookup field and gives each owner its own receipt-type list.
 */
#include "documents/mintypeidfld.h"

#include "documents/mintypeset.h"

namespace {

// The set belongs to owner, and only its query dataset is passed to the lookup.
TDataSet* newTypeList(QObject* owner) { return (new TMintypeSet(owner))->Query(); }

}  // namespace

TMintypeIdFld::TMintypeIdFld(TDataSet* target, QObject* owner)
    : TLookupIdFld(target, QStringLiteral("TypeId"), QStringLiteral("MinTypeName"), QStringLiteral("类别"),
                   newTypeList(owner), owner) {}
