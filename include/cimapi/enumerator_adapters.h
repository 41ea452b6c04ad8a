// From an enumerator whose items are pointers to new records, to a list that owns them.
//
// Each takes the items from the current position to the end and appends them to *list, which it
// creates when that is NULL. OZMERROR_AT_END, from a move or from an item, is the normal end; any other
// failure is the answer and leaves *list alone. A NULL enumerator has no items. The caller still frees
// the enumerator.
#pragma once

#include "cimapi/records.h"
#include "ozmlib/enumerator.h"

OZM_API OZMERROR enumeratorToClassList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToInstanceList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToMethodList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToObjectPathList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToPropertyList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToQualifierList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToQualifierTypeList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToStringList(OZMENUMERATOR* enumerator, CIMList** list);
OZM_API OZMERROR enumeratorToValueList(OZMENUMERATOR* enumerator, CIMList** list);
