// The QualifierTypes table: the declarations of a namespace, by name.
#pragma once

#include "store/store.h"

namespace kelvor::repo {

using QualifierTypeRow = Held<OZMREPQUALIFIERTYPEREC>;

OZMERROR ozmrepintGetQualifierType(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const char16_t* name,
                                   QualifierTypeRow& row);

/// What a qualifier takes from its declaration, lent until something is deleted or replaced.
OZMERROR knownQualifierType(OZMREPHANDLE* handle, const OZMDBID& id, const KnownQualifierType*& known);
OZMERROR describeQualifierType(const OZMREPQUALIFIERTYPEREC& row, KnownQualifierType& description);

}  // namespace kelvor::repo
