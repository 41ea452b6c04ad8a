/*
 * Drains an enumerator into a CIMList, with one exported function per element type. Each export
 * hands over to collect, which gathers the items in a private list by way of takeItem and passes
 * them to the caller's list only after the walk has succeeded. An error midway therefore leaves
 * the caller's list as it was.
 */
#include "cimapi/enumerator_adapters.h"

#include "cimapi/conveniences.h"

using namespace kelvor;

namespace {

template <typename T>
OZMERROR takeItem(OZMENUMERATOR* enumerator, CIMList* list) {
    T* delivered = nullptr;
    const OZMERROR read = ozmEnumeratorGetItem(enumerator, &delivered, sizeof(void*));
    OwnedRecord<T> item(delivered);  // Even a failure may have delivered one.
    OZM_TRY(read);
    if (!appendToList(list, item.get())) return OZMERROR_OUT_OF_MEMORY;
    // The list holds the element from here on. Letting go of it before the append had succeeded
    // would leak it when memory runs out.
    disown(item);
    return OZMERROR_SUCCESS;
}

template <typename T>
OZMERROR collect(OZMENUMERATOR* enumerator, CIMList** list) {
    OwnedList<T> items(newList(Record<T>::kListType));
    if (!items) return OZMERROR_OUT_OF_MEMORY;
    // A NULL enumerator skips the walk and yields an empty list rather than an error.
    if (enumerator) {
        // A producer that skips stale rows may find its end only when it is asked for the item.
        const OZMERROR walked =
            forEachPosition(enumerator, [&] { return takeItem<T>(enumerator, items.get()); });
        if (walked != OZMERROR_AT_END) OZM_TRY(walked);
    }

    // On entry *list must be NULL or a list. If it holds two items and three were gathered, the
    // same list ends up with five, the new ones last.
    if (*list) {
        appendListToList(*list, items.release());
    } else {
        *list = items.release();
    }
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR enumeratorToClassList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMClass>(enumerator, list);
}

OZMERROR enumeratorToInstanceList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMInstance>(enumerator, list);
}

OZMERROR enumeratorToMethodList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMMethod>(enumerator, list);
}

OZMERROR enumeratorToObjectPathList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMObjectPath>(enumerator, list);
}

OZMERROR enumeratorToPropertyList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMProperty>(enumerator, list);
}

OZMERROR enumeratorToQualifierList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMQualifier>(enumerator, list);
}

OZMERROR enumeratorToQualifierTypeList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMQualifierType>(enumerator, list);
}

OZMERROR enumeratorToStringList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMString>(enumerator, list);
}

OZMERROR enumeratorToValueList(OZMENUMERATOR* enumerator, CIMList** list) {
    return collect<CIMValue>(enumerator, list);
}
